#include "artsheet.h"

#include <QPainter>

#include "editor/art/artstyle.h"
#include "editor/art/artwork.h"
#include "editor/art/viewart.h"

namespace tovik {

QImage CArtSheet::Render(qreal scale)
{
    CArtwork& art = CArtwork::Instance();
    const int width = 1100;
    // Lay the pictures out in rows, the background last and on its own.
    struct Cell {
        int id;
        QRect at;
    };
    std::vector<Cell> cells;
    int x = 10, y = 10, rowHeight = 0;
    for (int id : art.Ids()) {
        if (id == ViewBmp::Background)
            continue;
        QSize s = art.Size(id) * scale;
        if (x + s.width() + 10 > width) {
            x = 10;
            y += rowHeight + 26;
            rowHeight = 0;
        }
        cells.push_back({id, QRect(QPoint(x, y), s)});
        x += qMax(s.width(), 40) + 14;
        rowHeight = qMax(rowHeight, s.height());
    }
    y += rowHeight + 30;
    QImage img(width, y, QImage::Format_ARGB32_Premultiplied);
    img.fill(CArtStyle::Page());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Cell& c : cells) {
        p.fillRect(c.at, CArtStyle::Canvas());
        art.Draw(p, c.id, c.at);
        p.setFont(CArtStyle::Font(10, false));
        p.setPen(CArtStyle::Ink());
        p.drawText(QRect(c.at.left(), c.at.bottom() + 2, 60, 14), Qt::AlignLeft, QString::number(c.id));
    }
    return img;
}

} // namespace tovik
