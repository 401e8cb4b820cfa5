#include "dialogpictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

#include "aboutdialog.h"
#include "calculatedialog.h"
#include "delaydialog.h"
#include "dialogart.h"
#include "dialogbitmaps.h"
#include "dialoglook.h"
#include "dotmatrixdialog.h"
#include "ifdialog.h"
#include "loopdialog.h"
#include "motordialog.h"
#include "portdialog.h"
#include "remocondialog.h"
#include "sensordialog.h"
#include "servodialog.h"
#include "variabledialog.h"
#include "voicedialog.h"
#include "whiledialog.h"

namespace tovik {

namespace {

using namespace DialogBmp;

QPen Stroke(const QColor& c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void PaintCheckMark(QPainter& p, int page)
{
    CDialogPictures::PaintTile(p, QRectF(1, 1, 34, 34), page, false, 9);
    p.setPen(Stroke(Qt::white, 4.2));
    p.drawPolyline(QPolygonF{QPointF(9.5, 18), QPointF(15.5, 24), QPointF(26.5, 11)});
}

void PaintPlusMinus(QPainter& p, int page, bool plus)
{
    const CDialogLook::Colours c = CDialogLook::Family(page);
    p.setPen(Qt::NoPen);
    p.setBrush(c.deep);
    p.drawEllipse(QRectF(1, 2, 22, 21.5));
    p.setBrush(c.base);
    p.drawEllipse(QRectF(1, 1, 22, 21));
    p.setPen(Stroke(Qt::white, 2.8));
    p.drawLine(QPointF(7, 11.5), QPointF(17, 11.5));
    if (plus)
        p.drawLine(QPointF(12, 6.5), QPointF(12, 16.5));
}

void PaintOperatorTile(QPainter& p, int page, const std::function<void(QPainter&, const QRectF&)>& sign)
{
    CDialogPictures::PaintTile(p, QRectF(2, 2, 46, 45), page, false, 12);
    p.setPen(Stroke(Qt::white, 4.0));
    p.setBrush(Qt::NoBrush);
    sign(p, QRectF(13, 12, 24, 24));
}

void PaintArithmetic(QPainter& p, const QRectF& b, int op)
{
    const QPointF c = b.center();
    const qreal s = b.width() / 2;
    switch (op) {
    case 0: // +
        p.drawLine(c - QPointF(s, 0), c + QPointF(s, 0));
        p.drawLine(c - QPointF(0, s), c + QPointF(0, s));
        break;
    case 1: p.drawLine(c - QPointF(s, 0), c + QPointF(s, 0)); break;
    case 2: // x
        p.drawLine(c + QPointF(-s * 0.75, -s * 0.75), c + QPointF(s * 0.75, s * 0.75));
        p.drawLine(c + QPointF(-s * 0.75, s * 0.75), c + QPointF(s * 0.75, -s * 0.75));
        break;
    default: // division sign
        p.drawLine(c - QPointF(s, 0), c + QPointF(s, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(0, -s * 0.62), 2.9, 2.9);
        p.drawEllipse(c + QPointF(0, s * 0.62), 2.9, 2.9);
        break;
    }
}

void PaintArrow(QPainter& p, bool up, bool pressed)
{
    const QRectF r(1, 1, 33, 27);
    CDialogPictures::PaintTile(p, r, 2, !pressed, 9);
    const CDialogLook::Colours c = CDialogLook::Family(2);
    p.setPen(Stroke(pressed ? QColor(Qt::white) : CDialogLook::Muted(), 3.4));
    const qreal cx = r.center().x();
    const qreal top = 7.5, bottom = 20.5;
    if (up) {
        p.drawLine(QPointF(cx, bottom), QPointF(cx, top));
        p.drawPolyline(QPolygonF{QPointF(cx - 6, top + 6), QPointF(cx, top), QPointF(cx + 6, top + 6)});
    } else {
        p.drawLine(QPointF(cx, top), QPointF(cx, bottom));
        p.drawPolyline(
            QPolygonF{QPointF(cx - 6, bottom - 6), QPointF(cx, bottom), QPointF(cx + 6, bottom - 6)});
    }
    Q_UNUSED(c);
}

} // namespace

void CDialogPictures::PaintTile(QPainter& p, const QRectF& r, int page, bool plain, qreal radius)
{
    const CDialogLook::Colours c = CDialogLook::Family(page);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawRoundedRect(r.translated(0, 1.5), radius, radius);
    if (plain) {
        p.setBrush(QColor(0xDF, 0xE5, 0xEE));
        p.drawRoundedRect(r, radius, radius);
        p.setBrush(Qt::white);
        p.drawRoundedRect(r.adjusted(0, 0, 0, -2), radius, radius);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xC3, 0xCD, 0xDB), 1.0));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        return;
    }
    p.setBrush(c.deep);
    p.drawRoundedRect(r, radius, radius);
    p.setBrush(c.base);
    p.drawRoundedRect(r.adjusted(0, 0, 0, -2.5), radius, radius);
}

void CDialogPictures::PaintComparison(QPainter& p, const QRectF& b, int op)
{
    const qreal l = b.left(), r = b.right(), t = b.top(), bt = b.bottom();
    const qreal cy = b.center().y(), cx = b.center().x();
    auto bars = [&](qreal gap) {
        p.drawLine(QPointF(l, cy - gap), QPointF(r, cy - gap));
        p.drawLine(QPointF(l, cy + gap), QPointF(r, cy + gap));
    };
    // A chevron opening to the right (<) or to the left (>), raised by `lift` when a bar
    // goes under it.
    auto chevron = [&](bool less, qreal lift, qreal half) {
        const qreal tip = less ? l + 2 : r - 2, open = less ? r - 2 : l + 2;
        p.drawPolyline(QPolygonF{QPointF(open, cy - lift - half), QPointF(tip, cy - lift),
                                 QPointF(open, cy - lift + half)});
    };
    switch (op) {
    case 0: bars(4.5); break;
    case 1:
        bars(4.5);
        p.drawLine(QPointF(cx + 5, t + 1), QPointF(cx - 5, bt - 1));
        break;
    case 2: chevron(true, 0, 10); break;
    case 3:
        chevron(true, 4, 7.5);
        p.drawLine(QPointF(l + 2, bt - 1), QPointF(r - 2, bt - 1));
        break;
    case 4: chevron(false, 0, 10); break;
    case 5:
        chevron(false, 4, 7.5);
        p.drawLine(QPointF(l + 2, bt - 1), QPointF(r - 2, bt - 1));
        break;
    default: { // forever: a lying eight
        QPainterPath inf;
        const qreal w = b.width() / 2 + 1, h = b.height() * 0.32;
        inf.moveTo(cx, cy);
        inf.cubicTo(cx + w * 0.5, cy - h * 1.6, cx + w * 1.15, cy - h * 0.9, cx + w, cy);
        inf.cubicTo(cx + w * 1.15 - w * 0.15, cy + h * 0.9, cx + w * 0.5, cy + h * 1.6, cx, cy);
        inf.cubicTo(cx - w * 0.5, cy - h * 1.6, cx - w * 1.15, cy - h * 0.9, cx - w, cy);
        inf.cubicTo(cx - w, cy + h * 0.9, cx - w * 0.5, cy + h * 1.6, cx, cy);
        p.drawPath(inf);
        break;
    }
    }
}

void CDialogPictures::RegisterAll()
{
    CDialogArt& art = CDialogArt::Instance();
    for (int page : {2, 5})
        art.Register(Tinted(CheckMark, page), QSize(36, 37),
                     [page](QPainter& p) { PaintCheckMark(p, page); });
    for (int page : {2, 3, 4}) { // servo, delay, loop
        art.Register(Tinted(Plus, page), QSize(24, 24),
                     [page](QPainter& p) { PaintPlusMinus(p, page, true); });
        art.Register(Tinted(Minus, page), QSize(24, 24),
                     [page](QPainter& p) { PaintPlusMinus(p, page, false); });
    }
    // Comparison pictures by IF code (0 == ... 5 >=), forever last.
    const int comparisons[] = {Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Forever};
    for (int page : {4, 5})
        for (int i = 0; i < 7; ++i) {
            const int op = i == 6 ? -1 : i;
            art.Register(Tinted(comparisons[i], page), QSize(50, 50), [page, op](QPainter& p) {
                PaintOperatorTile(p, page, [op](QPainter& q, const QRectF& b) { PaintComparison(q, b, op); });
            });
        }
    const int arithmetic[] = {Add, Subtract, Multiply, Divide};
    for (int i = 0; i < 4; ++i)
        art.Register(Tinted(arithmetic[i], 2), QSize(50, 50), [i](QPainter& p) {
            PaintOperatorTile(p, 2, [i](QPainter& q, const QRectF& b) { PaintArithmetic(q, b, i); });
        });
    art.Register(UpPressed, QSize(35, 30), [](QPainter& p) { PaintArrow(p, true, true); });
    art.Register(UpRaised, QSize(35, 30), [](QPainter& p) { PaintArrow(p, true, false); });
    art.Register(DownPressed, QSize(35, 30), [](QPainter& p) { PaintArrow(p, false, true); });
    art.Register(DownRaised, QSize(35, 30), [](QPainter& p) { PaintArrow(p, false, false); });

    CAboutDialog::RegisterPictures();
    CMotorDialog::RegisterPictures();
    CPortDialog::RegisterPictures();
    CVoiceDialog::RegisterPictures();
    CDelayDialog::RegisterPictures();
    CLoopDialog::RegisterPictures();
    CSensorDialog::RegisterPictures();
    CRemoconDialog::RegisterPictures();
    CServoDialog::RegisterPictures();
    CVariableDialog::RegisterPictures();
    CCalculateDialog::RegisterPictures();
    CDotMatrixDialog::RegisterPictures();
    CIfDialog::RegisterPictures();
    CWhileDialog::RegisterPictures();
}

} // namespace tovik
