/* robotboot.c - the boot loader's update states; see robotboot.h. */
#include "robotboot.h"

/* Offsets within a page's data whose bytes arrive complemented; frame() complements them back
   before the checksum is taken. */
static const uint8_t k_complemented[] = TOVIK_BOOT_COMPLEMENTED;

static void ask(tovik_boot* boot, const tovik_boot_io* io, uint8_t request)
{
    /* Kept so that the end marker can tell whether it answered a request for the next page. */
    boot->last_request = request;
    io->send(io->ctx, request);
}

static void begin_transfer(tovik_boot* boot, const tovik_boot_io* io)
{
    uint16_t page;
    /* TOVIK_BOOT_ANNOUNCE_15 erases every application page up front and frame() then only writes;
       the other model erases page 0 here and each further page as it arrives. */
    if (boot->model == TOVIK_BOOT_ANNOUNCE_15) {
        for (page = 0; page < TOVIK_BOOT_APP_PAGES; ++page)
            io->erase(io->ctx, page);
    } else {
        io->erase(io->ctx, 0); /* no application until the update is complete */
    }
    boot->state = TOVIK_BOOT_TRANSFER;
    boot->length = 0;
    ask(boot, io, TOVIK_BOOT_NEXT_PAGE);
}

void tovik_boot_start(tovik_boot* boot, const tovik_boot_io* io, uint8_t model)
{
    boot->state = TOVIK_BOOT_GREETING;
    boot->model = model;
    boot->last_request = 0;
    boot->length = 0;
    boot->have_first_page = 0;
    boot->pages_written = 0;
    io->send(io->ctx, model);
}

int tovik_boot_waiting(const tovik_boot* boot)
{
    return boot->state == TOVIK_BOOT_GREETING || boot->state == TOVIK_BOOT_ERASE;
}

static void frame(tovik_boot* boot, const tovik_boot_io* io)
{
    /* A frame is the page number high byte first, the page's data, and a last byte that must equal
       the data's sum modulo 256; a bad sum or a page past the application asks for the frame
       again. */
    uint16_t page = (uint16_t)((boot->frame[0] << 8) | boot->frame[1]);
    uint8_t* data = boot->frame + 2;
    uint8_t i, sum = 0;
    for (i = 0; i < sizeof k_complemented; ++i)
        data[k_complemented[i]] = (uint8_t)(0xFF - data[k_complemented[i]]);
    for (i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
        sum = (uint8_t)(sum + data[i]);
    if (sum != boot->frame[TOVIK_BOOT_FRAME_SIZE - 1] || page >= TOVIK_BOOT_APP_PAGES) {
        ask(boot, io, TOVIK_BOOT_RESEND);
        return;
    }
    if (page == 0) {
        /* Page 0 is held back and written only at the end, so an interrupted update leaves no
           application that could start. */
        for (i = 0; i < TOVIK_BOOT_PAGE_SIZE; ++i)
            boot->first_page[i] = data[i];
        boot->have_first_page = 1;
    } else {
        if (boot->model != TOVIK_BOOT_ANNOUNCE_15)
            io->erase(io->ctx, page);
        io->write(io->ctx, page, data);
    }
    ++boot->pages_written;
    ask(boot, io, TOVIK_BOOT_NEXT_PAGE);
}

void tovik_boot_byte(tovik_boot* boot, const tovik_boot_io* io, uint8_t byte)
{
    switch (boot->state) {
    case TOVIK_BOOT_GREETING:
        /* Only a challenge starts the update: stray bytes (an editor's command
         * to a robot switched on normally) leave the application to start. */
        if (byte < TOVIK_BOOT_CHALLENGE_MIN || byte > TOVIK_BOOT_CHALLENGE_MAX)
            return;
        if (boot->model == TOVIK_BOOT_ANNOUNCE_15) {
            io->send(io->ctx, (uint8_t)(byte + TOVIK_BOOT_OFFSET_COMMAND));
            boot->state = TOVIK_BOOT_ERASE;
        } else {
            io->send(io->ctx, (uint8_t)(byte + TOVIK_BOOT_OFFSET_PLAIN));
            begin_transfer(boot, io);
        }
        return;
    case TOVIK_BOOT_ERASE:
        if (byte == TOVIK_BOOT_EXTRA_COMMAND)
            begin_transfer(boot, io);
        return;
    case TOVIK_BOOT_TRANSFER:
        boot->frame[boot->length++] = byte;
        /* Two end bytes at the start of a frame end the transfer: DONE only if page 0 arrived and
           the last request was for the next page, otherwise HALTED. */
        if (boot->length == 2 && boot->frame[0] == TOVIK_BOOT_END && boot->frame[1] == TOVIK_BOOT_END) {
            boot->length = 0;
            if (boot->last_request == TOVIK_BOOT_NEXT_PAGE && boot->have_first_page) {
                /* The application's first page last: now it may start. */
                io->write(io->ctx, 0, boot->first_page);
                boot->state = TOVIK_BOOT_DONE;
            } else {
                boot->state = TOVIK_BOOT_HALTED;
            }
            return;
        }
        /* A full frame is handled and the count starts again for the next one. */
        if (boot->length == TOVIK_BOOT_FRAME_SIZE) {
            boot->length = 0;
            frame(boot, io);
        }
        return;
    default: return;
    }
}
