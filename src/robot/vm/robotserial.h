/* robotserial.h - the robot's end of the serial protocol with the editor.
 *
 * Portable C99 like the interpreter, so the firmware can use it as it is:
 * the host feeds every received byte to tovik_rs_byte and supplies the
 * output, the EEPROM and the RUN / STOP hooks through callbacks. The host
 * also sends the idle byte while tovik_rs_idle() says so, and calls
 * tovik_rs_timeout() when the line has been quiet in the middle of an
 * exchange for longer than TOVIK_RS_TIMEOUT_MS, which returns to idle.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TOVIK_RS_TIMEOUT_MS 1500

typedef enum {
    TOVIK_RS_EV_VERSION = 1, /* answered a version query */
    TOVIK_RS_EV_RUN, /* RUN received */
    TOVIK_RS_EV_STOP, /* STOP received */
    TOVIK_RS_EV_DOWNLOAD, /* a download began */
    TOVIK_RS_EV_SIZE, /* the image size was accepted; value = size */
    TOVIK_RS_EV_BAD_SIZE, /* the image size was refused; value = size */
    TOVIK_RS_EV_PAGE, /* a page was stored; value = page number */
    TOVIK_RS_EV_BAD_PAGE, /* a page checksum was wrong; value = page number */
    TOVIK_RS_EV_STORED, /* the whole image is in the EEPROM; value = size */
    TOVIK_RS_EV_VERIFY, /* verification began */
    TOVIK_RS_EV_READBACK, /* the image was sent back; value = size */
    TOVIK_RS_EV_VERIFY_OK, /* the editor confirmed the comparison */
    TOVIK_RS_EV_VERIFY_FAIL, /* the editor reported a difference */
    TOVIK_RS_EV_TIMEOUT /* an exchange was abandoned after silence */
} tovik_rs_event;

typedef struct {
    void* ctx;
    void (*send)(void* ctx, uint8_t byte);
    void (*eeprom_write)(void* ctx, uint16_t addr, uint8_t byte);
    uint8_t (*readback)(void* ctx, uint16_t addr); /* the byte sent back for addr */
    void (*run)(void* ctx);
    /* STOP, and the start of a download: the program ends and every output but the
     * servos goes off. A program's own end keeps its outputs; that is the host's. */
    void (*stop)(void* ctx);
    void (*event)(void* ctx, uint8_t event, uint16_t value); /* may be a no-op */
} tovik_rs_io;

typedef struct {
    uint8_t state;
    uint8_t version;
    uint8_t window[3]; /* last three bytes, for finding commands */
    uint8_t window_len;
    uint8_t page[16];
    uint8_t page_len;
    uint16_t size; /* size announced by the current download */
    uint16_t written; /* image bytes stored so far */
    uint16_t stored_size; /* size of the last complete download, sent back on verification */
    uint8_t valid; /* the stored image came through a complete download and was not refused */
} tovik_rs;

void tovik_rs_init(tovik_rs* rs, uint8_t version);
void tovik_rs_byte(tovik_rs* rs, const tovik_rs_io* io, uint8_t byte);
int tovik_rs_idle(const tovik_rs* rs); /* 1: no exchange running, idle bytes may flow */
void tovik_rs_timeout(tovik_rs* rs, const tovik_rs_io* io);
int tovik_rs_program_valid(const tovik_rs* rs);

#ifdef __cplusplus
}
#endif
