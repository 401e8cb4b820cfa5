/* robotserial.c - the robot's protocol states; see robotserial.h, docs/robot.md. */
#include "robotserial.h"

#include "core/robotconst.h"

enum {
    RS_IDLE = 0, /* looking for commands, idle bytes flow */
    RS_SIZE_HIGH, /* download: size, high byte */
    RS_SIZE_LOW, /* download: size, low byte */
    RS_PAGE, /* download: 16 bytes and a checksum */
    RS_STORED, /* image stored, waiting for the verification command */
    RS_VERIFY_GO, /* VerifyMark sent, waiting for "go on" */
    RS_VERIFY_RESULT /* image sent back, waiting for "go on" or "failed" */
};

static void send3(const tovik_rs_io* io, uint8_t lead, uint8_t id)
{
    io->send(io->ctx, lead);
    io->send(io->ctx, id);
    io->send(io->ctx, (uint8_t)(~id & 0xFF));
}

static void ack(const tovik_rs_io* io) { send3(io, TOVIK_REPLY_LEAD, TOVIK_ROBOT_ACK_ID); }
static void nak(const tovik_rs_io* io) { send3(io, TOVIK_REPLY_LEAD, TOVIK_ROBOT_NAK_ID); }
static void mark(const tovik_rs_io* io) { send3(io, TOVIK_REPLY_LEAD, TOVIK_VERIFY_MARK_ID); }

static void event(const tovik_rs_io* io, uint8_t ev, uint16_t value)
{
    if (io->event)
        io->event(io->ctx, ev, value);
}

void tovik_rs_init(tovik_rs* rs, uint8_t version)
{
    uint8_t i;
    rs->state = RS_IDLE;
    rs->version = version;
    rs->window_len = 0;
    for (i = 0; i < 3; ++i)
        rs->window[i] = 0;
    for (i = 0; i < 16; ++i)
        rs->page[i] = 0;
    rs->page_len = 0;
    rs->size = 0;
    rs->written = 0;
    rs->stored_size = 0;
    rs->valid = 1; /* the firmware trusts what the EEPROM holds at power-on */
}

int tovik_rs_idle(const tovik_rs* rs) { return rs->state == RS_IDLE; }

int tovik_rs_program_valid(const tovik_rs* rs) { return rs->valid; }

void tovik_rs_timeout(tovik_rs* rs, const tovik_rs_io* io)
{
    if (rs->state == RS_IDLE)
        return;
    rs->state = RS_IDLE;
    rs->window_len = 0;
    event(io, TOVIK_RS_EV_TIMEOUT, 0);
}

static void begin_verify(tovik_rs* rs, const tovik_rs_io* io)
{
    event(io, TOVIK_RS_EV_VERIFY, rs->stored_size);
    mark(io);
    rs->state = RS_VERIFY_GO;
}

/* A complete command in any state that waits for commands. */
static void command(tovik_rs* rs, const tovik_rs_io* io, uint8_t id)
{
    uint16_t i;
    switch (id) {
    case TOVIK_CMD_VERSION_ID:
        io->send(io->ctx, TOVIK_FRAME_BYTE);
        io->send(io->ctx, rs->version);
        io->send(io->ctx, TOVIK_FRAME_BYTE);
        /* The editor reads the frame only once a byte follows it. */
        io->send(io->ctx, TOVIK_IDLE_BYTE);
        event(io, TOVIK_RS_EV_VERSION, rs->version);
        rs->state = RS_IDLE;
        break;
    case TOVIK_CMD_RUN_ID:
        event(io, TOVIK_RS_EV_RUN, 0);
        rs->state = RS_IDLE;
        if (rs->valid)
            io->run(io->ctx);
        break;
    case TOVIK_CMD_STOP_ID:
        event(io, TOVIK_RS_EV_STOP, 0);
        rs->state = RS_IDLE;
        io->stop(io->ctx);
        break;
    case TOVIK_CMD_DOWNLOAD_ID:
        io->stop(io->ctx);
        event(io, TOVIK_RS_EV_DOWNLOAD, 0);
        rs->valid = 0;
        rs->size = 0;
        ack(io);
        rs->state = RS_SIZE_HIGH;
        break;
    case TOVIK_CMD_VERIFY_ID: begin_verify(rs, io); break;
    case TOVIK_CMD_GO_ON_ID:
        if (rs->state == RS_VERIFY_GO) {
            for (i = 0; i < rs->stored_size; ++i)
                io->send(io->ctx, io->readback(io->ctx, i));
            mark(io);
            event(io, TOVIK_RS_EV_READBACK, rs->stored_size);
            rs->state = RS_VERIFY_RESULT;
        } else if (rs->state == RS_VERIFY_RESULT) {
            event(io, TOVIK_RS_EV_VERIFY_OK, rs->stored_size);
            rs->valid = 1;
            ack(io);
            rs->state = RS_IDLE;
        }
        break;
    case TOVIK_CMD_VERIFY_FAIL_ID:
        if (rs->state == RS_VERIFY_RESULT) {
            event(io, TOVIK_RS_EV_VERIFY_FAIL, rs->stored_size);
            rs->valid = 0;
            rs->state = RS_IDLE;
        }
        break;
    default: break;
    }
}

static void page_byte(tovik_rs* rs, const tovik_rs_io* io, uint8_t byte)
{
    uint8_t i, sum = 0;
    uint16_t page = (uint16_t)(rs->written / TOVIK_PAGE_SIZE);
    if (rs->page_len < TOVIK_PAGE_SIZE) {
        rs->page[rs->page_len++] = byte;
        return;
    }
    for (i = 0; i < TOVIK_PAGE_SIZE; ++i)
        sum = (uint8_t)(sum + rs->page[i]);
    rs->page_len = 0;
    if (sum != byte) {
        event(io, TOVIK_RS_EV_BAD_PAGE, page);
        nak(io);
        rs->state = RS_IDLE;
        return;
    }
    for (i = 0; i < TOVIK_PAGE_SIZE; ++i)
        io->eeprom_write(io->ctx, (uint16_t)(rs->written + i), rs->page[i]);
    rs->written = (uint16_t)(rs->written + TOVIK_PAGE_SIZE);
    event(io, TOVIK_RS_EV_PAGE, page);
    if (rs->written >= rs->size) {
        rs->stored_size = rs->size;
        rs->valid = 1;
        rs->state = RS_STORED;
        event(io, TOVIK_RS_EV_STORED, rs->size);
    }
    ack(io);
}

void tovik_rs_byte(tovik_rs* rs, const tovik_rs_io* io, uint8_t byte)
{
    switch (rs->state) {
    case RS_SIZE_HIGH:
        rs->size = (uint16_t)(byte << 8);
        rs->state = RS_SIZE_LOW;
        return;
    case RS_SIZE_LOW:
        rs->size = (uint16_t)(rs->size | byte);
        if (rs->size == 0 || rs->size > TOVIK_EEPROM_SIZE || rs->size % TOVIK_PAGE_SIZE != 0) {
            event(io, TOVIK_RS_EV_BAD_SIZE, rs->size);
            nak(io);
            rs->state = RS_IDLE;
            return;
        }
        event(io, TOVIK_RS_EV_SIZE, rs->size);
        rs->written = 0;
        rs->page_len = 0;
        rs->window_len = 0;
        rs->state = RS_PAGE;
        ack(io);
        return;
    case RS_PAGE: page_byte(rs, io, byte); return;
    default: break;
    }

    /* States that wait for a command: keep the last three bytes. */
    if (rs->window_len == 3) {
        rs->window[0] = rs->window[1];
        rs->window[1] = rs->window[2];
        rs->window_len = 2;
    }
    rs->window[rs->window_len++] = byte;
    if (rs->window_len == 3 && rs->window[0] == TOVIK_CMD_LEAD &&
        (uint8_t)(rs->window[1] ^ rs->window[2]) == 0xFF) {
        rs->window_len = 0;
        command(rs, io, rs->window[1]);
    }
}
