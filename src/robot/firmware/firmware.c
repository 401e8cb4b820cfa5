/* firmware.c - the robot controller's firmware for the ATmega8 at 8 MHz.
 *
 * The shared C of this folder does the thinking: robotserial.c speaks the
 * editor's protocol and robotvm.c interprets the image in the EEPROM. This
 * file is the hardware around them: the UART at 9600 8N1, a 100 us tick that
 * keeps time, drives the motors' software PWM and decodes the remote control,
 * the servo pulse train on timer 1, the EEPROM, the inputs and the dot-matrix
 * modules. docs/robot.md has the pin map and what differs between the two
 * controller models (TOVIK_MODEL_DD and TOVIK_MODEL_EE).
 *
 * Nothing here allocates; every buffer is static. Interrupts touch only the
 * tick counter, the receive ring, the output pins they own and the decoded
 * remote keys; the main loop owns everything else.
 */
#include <avr/eeprom.h>
#include <avr/interrupt.h>
#include <avr/io.h>
#include <stdint.h>
#include <util/atomic.h>
#include <util/delay.h>

#include "core/robotconst.h"
#include "robot/vm/robotserial.h"
#include "robot/vm/robotvm.h"

#if defined(TOVIK_MODEL_DD) == defined(TOVIK_MODEL_EE)
#error "build with exactly one of TOVIK_MODEL_DD and TOVIK_MODEL_EE"
#endif

#define UART_UBRR ((F_CPU / (16UL * TOVIK_LINE_BAUD)) - 1) /* 51 at 8 MHz: 9615 baud */
#define TICK_US 100
#define TICKS_PER_MS (1000 / TICK_US)
#define PWM_STEPS 15 /* a motor speed 0..15 is its duty in fifteenths */
#define SERVO_SLOT_US 2800 /* eight slots make a 22.4 ms servo frame */
#define SERVO_MIN_US 650
#define SERVO_MAX_POSITION 205
#define RX_RING 32 /* a power of two */
#define STATUS_LED (1 << PB5) /* on while a program runs */

/* ---- Time and the receive ring, shared with the interrupts ---- */

static volatile uint16_t g_ms;
static volatile uint8_t g_rx[RX_RING];
static volatile uint8_t g_rxHead, g_rxTail;

/* ---- Outputs: channel k is output port k + 1 (bit k of every mask) ---- */

static volatile uint8_t g_enabled; /* ports switched on */
static volatile uint8_t g_pwm; /* channels with a duty (motors) */
static volatile uint8_t g_servo; /* channels carrying servo pulses */
static volatile uint8_t g_busy; /* a dot-matrix frame is being sent on it */
static volatile uint8_t g_duty[8]; /* 0..PWM_STEPS */
static volatile uint16_t g_servoUs[8]; /* pulse widths */

/* ---- Remote control: the receiver's port and the keys held ---- */

static volatile uint8_t g_remoteMask; /* input port mask of the receiver, 0 none */
static volatile uint8_t g_keys;

/* ---- The program ---- */

static tovik_vm g_vm;
static uint8_t g_running;
static uint8_t g_waiting;
static uint16_t g_waitUntil;
static uint8_t g_random = 0x5A;

/* Channels 0 and 1 are PB0 and PB1, channels 2 to 7 are PD2 to PD7: the same
 * lines the exported C runtime uses, so both ways of programming drive the
 * same robot. */
static void pin_write(uint8_t channel, uint8_t high)
{
    uint8_t bit = (uint8_t)(1u << channel);
    if (channel < 2) {
        if (high)
            PORTB |= bit;
        else
            PORTB &= (uint8_t)~bit;
    } else {
        if (high)
            PORTD |= bit;
        else
            PORTD &= (uint8_t)~bit;
    }
}

static uint16_t now_ms(void)
{
    uint16_t ms;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE) { ms = g_ms; }
    return ms;
}

/* The remote control's signal: the receiver's output rests low and carries
 * high pulses whose length, in whole milliseconds, is a class: 1 ms starts a
 * frame, then two pulses of (n + 2) ms carry the low and the high nibble of
 * the key byte. A line low for more than 2 ms means no key is held. */
static void remote_tick(uint8_t high)
{
    static uint8_t wasHigh, highTicks, lowTicks, step, lowNibble;
    uint8_t cls;
    if (high) {
        if (!wasHigh)
            highTicks = 0;
        if (highTicks < 255)
            ++highTicks;
        wasHigh = 1;
        return;
    }
    if (wasHigh) {
        wasHigh = 0;
        lowTicks = 0;
        cls = highTicks >= 185 ? 0 : (uint8_t)((highTicks + 5) / 10);
        if (cls == 0 && highTicks < 185)
            cls = 1;
        if (step == 0) {
            step = cls == 1 ? 1 : 0;
        } else if (cls < 2) {
            step = cls == 1 ? 1 : 0;
        } else if (step == 1) {
            lowNibble = (uint8_t)(cls - 2);
            step = 2;
        } else {
            g_keys = (uint8_t)((lowNibble & 0x0F) | ((uint8_t)(cls - 2) << 4));
            step = 0;
        }
        return;
    }
    if (lowTicks < 255 && ++lowTicks > 2 * TICKS_PER_MS) {
        g_keys = 0;
        step = 0;
    }
}

static uint8_t input_pins(void)
{
    /* Inputs are active low with pull-ups: a closed switch pulls its pin down.
     * Ports 1 to 6 are PC0 to PC5, port 7 is PB2. */
    uint8_t on = (uint8_t)(~PINC & 0x3F);
    if (!(PINB & (1 << PB2)))
        on |= 0x40;
    return on;
}

/* The 100 us tick: the clock, the motors' duty and the remote receiver. */
ISR(TIMER2_COMP_vect)
{
    static uint8_t sub, phase;
    uint8_t k, bit, out = 0, owned;
    if (++sub == TICKS_PER_MS) {
        sub = 0;
        ++g_ms;
    }
    if (++phase == PWM_STEPS)
        phase = 0;
    for (k = 0, bit = 1; k < 8; ++k, bit = (uint8_t)(bit << 1)) {
        if (!(g_enabled & bit))
            continue;
        if (!(g_pwm & bit) || phase < g_duty[k])
            out |= bit;
    }
    owned = (uint8_t) ~(g_servo | g_busy);
    PORTB = (uint8_t)((PORTB & ~(owned & 0x03)) | (out & owned & 0x03));
    PORTD = (uint8_t)((PORTD & ~(owned & 0xFC)) | (out & owned & 0xFC));
    if (g_remoteMask)
        remote_tick((uint8_t)((~input_pins() & g_remoteMask) != 0));
}

/* Servo pulses: each channel in turn owns a slot; a servo channel that is
 * switched on is high for its pulse width at the start of its slot. */
ISR(TIMER1_COMPA_vect)
{
    static uint8_t channel, inPulse;
    uint8_t bit = (uint8_t)(1u << channel);
    if (inPulse) {
        pin_write(channel, 0);
        OCR1A = (uint16_t)(SERVO_SLOT_US - g_servoUs[channel] - 1);
        inPulse = 0;
        channel = (uint8_t)((channel + 1) & 7);
    } else if ((g_servo & g_enabled & bit) && !(g_busy & bit)) {
        pin_write(channel, 1);
        OCR1A = (uint16_t)(g_servoUs[channel] - 1);
        inPulse = 1;
    } else {
        if ((g_servo & bit) && !(g_busy & bit))
            pin_write(channel, 0);
        OCR1A = SERVO_SLOT_US - 1;
        channel = (uint8_t)((channel + 1) & 7);
    }
}

ISR(USART_RXC_vect)
{
    uint8_t byte = UDR;
    uint8_t next = (uint8_t)((g_rxHead + 1) & (RX_RING - 1));
    if (next != g_rxTail) {
        g_rx[g_rxHead] = byte;
        g_rxHead = next;
    }
}

static int16_t uart_get(void)
{
    uint8_t byte;
    if (g_rxHead == g_rxTail)
        return -1;
    byte = g_rx[g_rxTail];
    g_rxTail = (uint8_t)((g_rxTail + 1) & (RX_RING - 1));
    return byte;
}

static void uart_put(uint8_t byte)
{
    while (!(UCSRA & (1 << UDRE)))
        ;
    UDR = byte;
}

/* One byte to a dot-matrix module: 9600 8N1 on the module's output line,
 * which rests high. Interrupts wait for the ten bits; the clock is told how
 * long that took. */
static void matrix_put(uint8_t channel, uint8_t byte)
{
    uint8_t i;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        pin_write(channel, 0);
        _delay_us(103);
        for (i = 0; i < 8; ++i) {
            pin_write(channel, byte & 1);
            byte >>= 1;
            _delay_us(103);
        }
        pin_write(channel, 1);
        _delay_us(103);
        g_ms = (uint16_t)(g_ms + 1);
    }
}

/* A frame for the module on output port `port` (1..8): 7E, the kind (1 font:
 * font index, colour, turn; 2 dots: ten bytes from the image), and the sum of
 * the bytes after 7E. */
static void matrix_frame(const tovik_vm_action* a)
{
    uint8_t channel = (uint8_t)((a->a - 1) & 7), bit = (uint8_t)(1u << channel);
    uint8_t i, b, sum;
    g_busy |= bit;
    g_servo &= (uint8_t)~bit;
    g_pwm &= (uint8_t)~bit;
    pin_write(channel, 1);
    _delay_us(200);
    matrix_put(channel, 0x7E);
    if (a->kind == TOVIK_ACT_LED_FONT) {
        sum = (uint8_t)(1 + a->b + a->c + a->d);
        matrix_put(channel, 1);
        matrix_put(channel, a->b);
        matrix_put(channel, a->c);
        matrix_put(channel, a->d);
    } else {
        sum = 2;
        matrix_put(channel, 2);
        for (i = 0; i < TOVIK_LED_DOT_BYTES; ++i) {
            b = eeprom_read_byte((const uint8_t*)(uintptr_t)(a->addr + i));
            sum = (uint8_t)(sum + b);
            matrix_put(channel, b);
        }
    }
    matrix_put(channel, sum);
    g_busy &= (uint8_t)~bit;
}

/* A motor's two lines are channels 2n-2 (A) and 2n-1 (B). */
static void motor(uint8_t n, uint8_t forward, uint8_t speed)
{
    uint8_t a = (uint8_t)(2 * (n - 1)), b = (uint8_t)(a + 1);
    uint8_t mask = (uint8_t)(3u << a);
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
#ifdef TOVIK_MODEL_EE
        /* Two-input bridge: the duty goes to A forward, to B backward; speed 0
         * puts both inputs high, which brakes. */
        if (speed == 0) {
            g_duty[a] = PWM_STEPS;
            g_duty[b] = PWM_STEPS;
        } else {
            g_duty[a] = forward ? speed : 0;
            g_duty[b] = forward ? 0 : speed;
        }
#else
        /* Enable and direction: the duty goes to A (enable), B is high for
         * backward; speed 0 switches the enable off, which stops. */
        g_duty[a] = speed;
        g_duty[b] = forward ? 0 : PWM_STEPS;
#endif
        g_servo &= (uint8_t)~mask;
        g_pwm |= mask;
    }
}

static void servo(uint8_t mask, uint8_t sent)
{
    uint8_t k, position = sent >= 5 ? (uint8_t)(sent - 5) : 0;
    uint16_t width;
    if (position > SERVO_MAX_POSITION)
        position = SERVO_MAX_POSITION;
    width = (uint16_t)(SERVO_MIN_US + (uint16_t)position * 8);
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        for (k = 0; k < 8; ++k)
            if (mask & (1u << k))
                g_servoUs[k] = width;
        g_pwm &= (uint8_t)~mask;
        g_servo |= mask;
    }
}

/* ---- Callbacks of the interpreter ---- */

static uint8_t vm_read(void* ctx, uint16_t addr)
{
    (void)ctx;
    return eeprom_read_byte((const uint8_t*)(uintptr_t)addr);
}

static uint8_t vm_inputs(void* ctx)
{
    (void)ctx;
    return input_pins();
}

static uint8_t vm_keys(void* ctx, uint8_t receiver)
{
    uint8_t keys;
    (void)ctx;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        if (g_remoteMask != receiver) {
            /* The receiver moved to another port: start decoding afresh. */
            g_remoteMask = receiver;
            g_keys = 0;
        }
        keys = g_keys;
    }
    return keys;
}

static uint8_t vm_random(void* ctx)
{
    /* A Galois LFSR stirred with the free-running tick timer. */
    (void)ctx;
    g_random = (uint8_t)((g_random >> 1) ^ (-(g_random & 1) & 0xB8));
    return (uint8_t)(g_random ^ TCNT2);
}

static void vm_action(void* ctx, const tovik_vm_action* a)
{
    (void)ctx;
    switch (a->kind) {
    case TOVIK_ACT_MOTOR: motor(a->a, a->b, a->c); break;
    case TOVIK_ACT_SERVO: servo(a->a, a->b); break;
    case TOVIK_ACT_PORT_ON: g_enabled |= a->a; break;
    case TOVIK_ACT_PORT_OFF:
        /* Off also ends a motor's duty or a servo's pulses: the next ON is a
         * plain ON. */
        ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
        {
            g_enabled &= (uint8_t)~a->a;
            g_pwm &= (uint8_t)~a->a;
            g_servo &= (uint8_t)~a->a;
        }
        break;
    case TOVIK_ACT_LED_FONT:
    case TOVIK_ACT_LED_DOTS: matrix_frame(a); break;
    default: break;
    }
}

static const tovik_vm_io g_vmIo = {0, vm_read, vm_inputs, vm_keys, vm_random, vm_action, 0};

/* ---- Callbacks of the protocol ---- */

static void rs_send(void* ctx, uint8_t byte)
{
    (void)ctx;
    uart_put(byte);
}

static void rs_eeprom_write(void* ctx, uint16_t addr, uint8_t byte)
{
    (void)ctx;
    if (addr < TOVIK_EEPROM_SIZE)
        eeprom_update_byte((uint8_t*)(uintptr_t)addr, byte);
}

static uint8_t rs_readback(void* ctx, uint16_t addr)
{
    (void)ctx;
    return addr < TOVIK_EEPROM_SIZE ? eeprom_read_byte((const uint8_t*)(uintptr_t)addr) : 0xFF;
}

static void rs_run(void* ctx)
{
    (void)ctx;
    tovik_vm_reset(&g_vm, TOVIK_EEPROM_SIZE, 0);
    g_running = 1;
    g_waiting = 0;
    PORTB |= STATUS_LED;
}

/* The program's end (END, or a stop on a malformed image): outputs keep their state. */
static void program_end(void)
{
    g_running = 0;
    PORTB &= (uint8_t)~STATUS_LED;
}

/* STOP, and the start of a download: the program ends and every output goes off but
 * the servos, which keep their pulses and so their place. It goes through vm_action
 * like a program's PORT_OFF, so every host does the same. */
static void rs_stop(void* ctx)
{
    tovik_vm_action off = {TOVIK_ACT_PORT_OFF, 0, 0, 0, 0, 0};
    (void)ctx;
    program_end();
    off.a = (uint8_t)(g_enabled & ~g_servo);
    if (off.a)
        vm_action(0, &off);
}

static const tovik_rs_io g_rsIo = {0, rs_send, rs_eeprom_write, rs_readback, rs_run, rs_stop, 0};

static void hardware_init(void)
{
    DDRB = (uint8_t)(0x03 | STATUS_LED); /* channels 0, 1 and the status LED */
    DDRD = 0xFC; /* channels 2..7; PD0 RXD, PD1 TXD belong to the UART */
    DDRC = 0x00;
    PORTC = 0x3F; /* pull-ups of inputs 1..6 */
    PORTB = (uint8_t)(1 << PB2); /* pull-up of input 7 */

    UBRRH = (uint8_t)(UART_UBRR >> 8);
    UBRRL = (uint8_t)UART_UBRR;
    UCSRB = (uint8_t)((1 << RXEN) | (1 << TXEN) | (1 << RXCIE));
    UCSRC = (uint8_t)((1 << URSEL) | (1 << UCSZ1) | (1 << UCSZ0)); /* 8N1 */

    TCCR2 = (uint8_t)((1 << WGM21) | (1 << CS21)); /* CTC, clock / 8: 1 MHz */
    OCR2 = TICK_US - 1;
    TCCR1A = 0;
    TCCR1B = (uint8_t)((1 << WGM12) | (1 << CS11)); /* CTC on OCR1A, 1 us ticks */
    OCR1A = SERVO_SLOT_US - 1;
    TIMSK = (uint8_t)((1 << OCIE2) | (1 << OCIE1A));
}

/* Runs the program until it waits, ends or has taken a short slice, so the
 * serial line is never kept waiting. */
static void program_slice(uint16_t now)
{
    uint8_t n;
    tovik_vm_status status;
    if (g_waiting) {
        if ((int16_t)(now - g_waitUntil) < 0)
            return;
        g_waiting = 0;
    }
    for (n = 0; n < 16 && g_running; ++n) {
        status = tovik_vm_step(&g_vm, &g_vmIo);
        if (status == TOVIK_VM_WAIT) {
            g_waiting = 1;
            /* From now, not from the slice's start: a dot-matrix frame before the
             * wait may have taken several milliseconds. */
            g_waitUntil = (uint16_t)(now_ms() + (uint16_t)g_vm.wait_tenths * 100u);
            return;
        }
        if (status == TOVIK_VM_END || status == TOVIK_VM_ERROR)
            program_end();
    }
}

int main(void)
{
    static tovik_rs rs;
    uint16_t now, lastRx = 0, lastIdle = 0;
    int16_t byte;

    hardware_init();
    tovik_rs_init(&rs, TOVIK_ROBOT_VERSION);
    sei();

    for (;;) {
        now = now_ms();
        while ((byte = uart_get()) >= 0) {
            lastRx = now;
            tovik_rs_byte(&rs, &g_rsIo, (uint8_t)byte);
        }
        if (tovik_rs_idle(&rs)) {
            if ((uint16_t)(now - lastIdle) >= TOVIK_IDLE_PERIOD_MS) {
                uart_put(TOVIK_IDLE_BYTE);
                lastIdle = now;
            }
        } else if ((uint16_t)(now - lastRx) > TOVIK_RS_TIMEOUT_MS) {
            tovik_rs_timeout(&rs, &g_rsIo);
            lastIdle = now;
        }
        if (g_running)
            program_slice(now);
    }
}
