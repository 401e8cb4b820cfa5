/* robotboot.h - the boot loader's end of the firmware update.
 *
 * Portable C99 like the interpreter and the protocol, so the ATmega8's boot
 * loader runs it and the PC tests it. After a reset the boot loader announces
 * its model (DD or EE) and waits for the updater's challenge byte; it answers
 * with the challenge plus its model's offset. A DD boot loader then waits for
 * the erase command and erases the whole application; an EE one erases each
 * page as it writes it. Then it asks for pages with "!" and checks every
 * frame (page number, 64 bytes with four complemented, checksum), asking "@"
 * for the page again when the frame is wrong. FF FF after an accepted page
 * ends the update; FF FF after a refused page is the updater giving up.
 *
 * Page 0, which holds the application's reset vector, is erased when the
 * transfer starts and written last, when the update is complete: a robot
 * whose update broke off has no application (its first word reads FFFF), so
 * its boot loader stays waiting for the next update instead of starting half
 * a firmware. The host does the flash and the line through callbacks, keeps
 * time, and decides what a quiet line means (tovik_boot_waiting tells).
 */
#pragma once

#include <stdint.h>

#include "core/robotconst.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The boot loader's kilobyte at the top of the ATmega8's flash; the
 * application's pages are the ones below it. */
#define TOVIK_BOOT_START 0x1C00
#define TOVIK_BOOT_APP_PAGES (TOVIK_BOOT_START / TOVIK_BOOT_PAGE_SIZE)
#define TOVIK_BOOT_FRAME_SIZE (2 + TOVIK_BOOT_PAGE_SIZE + 1)

typedef enum {
    TOVIK_BOOT_GREETING = 0, /* announced; waiting for a challenge */
    TOVIK_BOOT_ERASE, /* answered (DD); waiting for the erase command */
    TOVIK_BOOT_TRANSFER, /* asking for pages */
    TOVIK_BOOT_DONE, /* the update is complete: the new application may start */
    TOVIK_BOOT_HALTED /* the updater gave up: wait for the next reset */
} tovik_boot_state;

typedef struct {
    void* ctx;
    void (*send)(void* ctx, uint8_t byte);
    void (*erase)(void* ctx, uint16_t page); /* one page of the application */
    void (*write)(void* ctx, uint16_t page, const uint8_t* data); /* an erased page */
} tovik_boot_io;

typedef struct {
    uint8_t state;
    uint8_t model; /* TOVIK_BOOT_ANNOUNCE_15 (DD) or _20 (EE) */
    uint8_t last_request; /* '!' or '@' */
    uint8_t length; /* bytes of the frame received so far */
    uint8_t frame[TOVIK_BOOT_FRAME_SIZE];
    uint8_t first_page[TOVIK_BOOT_PAGE_SIZE]; /* page 0, written last */
    uint8_t have_first_page;
    uint16_t pages_written;
} tovik_boot;

/* After a reset: announces the model. */
void tovik_boot_start(tovik_boot* boot, const tovik_boot_io* io, uint8_t model);
void tovik_boot_byte(tovik_boot* boot, const tovik_boot_io* io, uint8_t byte);
/* 1 while nothing of the application has been touched (greeting or erase
 * command still awaited): a quiet line may let the application start. */
int tovik_boot_waiting(const tovik_boot* boot);

#ifdef __cplusplus
}
#endif
