/* bootloader.c - the robot controller's boot loader for the ATmega8 at 8 MHz.
 *
 * Lives in the top kilobyte of the flash (1C00 to 1FFF; fuses BOOTSZ = 01 and
 * BOOTRST programmed, so every reset starts here). It announces its model on
 * the UART (9600 8N1) and gives the firmware updater one second to answer
 * with a challenge; without one it starts the application at 0000. The update
 * itself is robotboot.c; this file is the hardware: the UART, the clock, the
 * flash pages and the jump. When the application is missing (its first word
 * is erased, as after an update that broke off) the boot loader waits for an
 * update as long as it takes.
 *
 * No interrupts, no heap; timer 1 runs free at 8 MHz / 1024 for the time-outs.
 */
#include <avr/boot.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <stdint.h>

#include "core/robotconst.h"
#include "robot/vm/robotboot.h"

#if defined(TOVIK_MODEL_DD) == defined(TOVIK_MODEL_EE)
#error "build with exactly one of TOVIK_MODEL_DD and TOVIK_MODEL_EE"
#endif
#ifdef TOVIK_MODEL_DD
#define MODEL TOVIK_BOOT_ANNOUNCE_15
#else
#define MODEL TOVIK_BOOT_ANNOUNCE_20
#endif

#define UART_UBRR ((F_CPU / (16UL * TOVIK_LINE_BAUD)) - 1)
#define TICKS_PER_SECOND (F_CPU / 1024) /* timer 1 at clock / 1024 */
#define GREETING_TICKS ((uint16_t)TICKS_PER_SECOND) /* a second for the challenge */
#define TRANSFER_TICKS ((uint16_t)(2 * TICKS_PER_SECOND)) /* silence that ends a transfer */

static void send(void* ctx, uint8_t byte)
{
    (void)ctx;
    while (!(UCSRA & (1 << UDRE)))
        ;
    UDR = byte;
}

static void erase(void* ctx, uint16_t page)
{
    (void)ctx;
    boot_page_erase((uint16_t)(page * TOVIK_BOOT_PAGE_SIZE));
    boot_spm_busy_wait();
}

static void write(void* ctx, uint16_t page, const uint8_t* data)
{
    uint16_t address = (uint16_t)(page * TOVIK_BOOT_PAGE_SIZE);
    uint8_t i;
    (void)ctx;
    for (i = 0; i < TOVIK_BOOT_PAGE_SIZE; i += 2)
        boot_page_fill((uint16_t)(address + i), (uint16_t)(data[i] | (data[i + 1] << 8)));
    boot_page_write(address);
    boot_spm_busy_wait();
}

/* A received byte, or -1 when `ticks` of timer 1 pass without one. */
static int16_t receive(uint16_t ticks)
{
    uint16_t start = TCNT1;
    while (!(UCSRA & (1 << RXC))) {
        if ((uint16_t)(TCNT1 - start) >= ticks)
            return -1;
    }
    return UDR;
}

static uint8_t application_present(void) { return pgm_read_word(0) != 0xFFFF; }

/* The application sets up the UART and the timers itself; the UART stays on
 * so that a byte still going out is not cut. */
static void start_application(void)
{
    boot_rww_enable();
    TCCR1B = 0;
    TCNT1 = 0;
    ((void (*)(void))0)();
}

int main(void)
{
    static tovik_boot boot;
    static const tovik_boot_io io = {0, send, erase, write};
    int16_t byte;

    UBRRH = (uint8_t)(UART_UBRR >> 8);
    UBRRL = (uint8_t)UART_UBRR;
    UCSRB = (uint8_t)((1 << RXEN) | (1 << TXEN));
    UCSRC = (uint8_t)((1 << URSEL) | (1 << UCSZ1) | (1 << UCSZ0)); /* 8N1 */
    TCCR1B = (uint8_t)((1 << CS12) | (1 << CS10)); /* clock / 1024 */

    tovik_boot_start(&boot, &io, MODEL);
    for (;;) {
        byte = receive(tovik_boot_waiting(&boot) ? GREETING_TICKS : TRANSFER_TICKS);
        if (byte >= 0)
            tovik_boot_byte(&boot, &io, (uint8_t)byte);
        if (boot.state == TOVIK_BOOT_DONE || (byte < 0 && tovik_boot_waiting(&boot) && application_present()))
            start_application();
        if (byte < 0 && boot.state == TOVIK_BOOT_TRANSFER)
            boot.state = TOVIK_BOOT_HALTED; /* the updater went away */
    }
}
