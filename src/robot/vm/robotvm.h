/* robotvm.h - the robot's interpreter of the downloaded byte image.
 *
 * Portable C99 with no heap, no floating point and a state of about fifty
 * bytes, so the same source runs in the simulator and in the ATmega8
 * firmware. The interpreter executes one instruction per call of
 * tovik_vm_step; the host owns time (it performs the waits), the program
 * memory (read through a callback, normally the EEPROM) and the hardware
 * (actions and inputs through callbacks). docs/robot.md describes every byte.
 */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TOVIK_VM_CALL_DEPTH 8 /* nested CALLs */
#define TOVIK_VM_LOOP_DEPTH 8 /* nested 60 ... 61 brackets */

typedef enum {
    TOVIK_VM_RUNNING = 0, /* an instruction ran; call tovik_vm_step again */
    TOVIK_VM_WAIT, /* wait vm->wait_tenths tenths of a second, then step again */
    TOVIK_VM_END, /* the program reached its end (1F) */
    TOVIK_VM_ERROR /* stopped on a malformed image: vm->error at vm->error_pc */
} tovik_vm_status;

typedef enum {
    TOVIK_VM_OK = 0,
    TOVIK_VM_ERR_BAD_BYTE, /* a byte that is no instruction */
    TOVIK_VM_ERR_JUMP_RANGE, /* a jump, call or start address outside the image */
    TOVIK_VM_ERR_TRUNCATED, /* an operand runs past the end of the image */
    TOVIK_VM_ERR_NO_EXIT, /* a test not followed by its failure exit (03) */
    TOVIK_VM_ERR_VARIABLE, /* a variable index above 10 */
    TOVIK_VM_ERR_CALL_DEPTH, /* CALLs nested too deep */
    TOVIK_VM_ERR_RETURN, /* 31 outside a function */
    TOVIK_VM_ERR_LOOP_DEPTH, /* counted loops nested too deep */
    TOVIK_VM_ERR_LOOP_CLOSE, /* 61 without its 60 */
    TOVIK_VM_ERR_STEP_LIMIT, /* the step limit was reached */
    TOVIK_VM_ERR_STOPPED /* stepped after the program had ended or failed */
} tovik_vm_error;

typedef enum {
    TOVIK_ACT_MOTOR = 1, /* a = motor 1..4, b = 1 forward / 0 backward, c = speed 0..15 */
    TOVIK_ACT_SERVO, /* a = servo mask, b = position byte as sent (position + 5) */
    TOVIK_ACT_PORT_ON, /* a = port mask */
    TOVIK_ACT_PORT_OFF, /* a = port mask */
    TOVIK_ACT_LED_FONT, /* a = matrix port 1..8, b = font index, c = colour, d = rotation */
    TOVIK_ACT_LED_DOTS /* a = matrix port 1..8, addr = first of the ten dot bytes */
} tovik_vm_action_kind;

typedef struct {
    uint8_t kind;
    uint8_t a, b, c, d;
    uint16_t addr;
} tovik_vm_action;

/* What the interpreter needs from the host. Every callback must be set; `memory` may be
 * NULL. */
typedef struct {
    void* ctx;
    uint8_t (*read)(void* ctx, uint16_t addr); /* program memory */
    uint8_t (*inputs)(void* ctx); /* bit n-1 set: input port n on */
    uint8_t (*keys)(void* ctx, uint8_t receiver_mask); /* remote keys held, bit k-1 = key k */
    uint8_t (*random)(void* ctx); /* a random byte */
    void (*action)(void* ctx, const tovik_vm_action* action);
    /* Optional: program memory the interpreter may read directly, vm->size bytes (the
     * simulators' EEPROM in RAM); NULL reads every byte through `read` (the firmware). */
    const uint8_t* memory;
} tovik_vm_io;

typedef struct {
    uint16_t pc;
    uint16_t size; /* bytes of program memory that may be executed */
    uint32_t steps; /* instructions executed since reset */
    uint32_t step_limit; /* 0: no limit */
    uint8_t status; /* tovik_vm_status of the last step */
    uint8_t error; /* tovik_vm_error */
    uint16_t error_pc; /* address of the instruction that failed */
    uint8_t wait_tenths; /* valid after TOVIK_VM_WAIT */
    uint8_t receiver; /* port mask of the selected remote receiver, 0 none */
    int8_t left, right; /* operands of tests and arithmetic */
    int8_t vars[17]; /* variables 00..0F and the LOOP counter 10 */
    uint8_t call_depth;
    uint8_t loop_depth;
    uint16_t calls[TOVIK_VM_CALL_DEPTH];
    int8_t loops[TOVIK_VM_LOOP_DEPTH];
} tovik_vm;

/* Prepares a run from address 0 over `size` bytes of program memory. */
void tovik_vm_reset(tovik_vm* vm, uint16_t size, uint32_t step_limit);

/* Executes one instruction. After END or ERROR every further call returns
 * the same status without running anything. */
tovik_vm_status tovik_vm_step(tovik_vm* vm, const tovik_vm_io* io);

/* A short upper-case name of an error, e.g. "BAD_BYTE". */
const char* tovik_vm_error_name(uint8_t error);

#ifdef __cplusplus
}
#endif
