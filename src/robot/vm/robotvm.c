/* robotvm.c - one instruction at a time; see robotvm.h and docs/robot.md. */
#include "robotvm.h"

#include "core/robotconst.h"

/* Signed 8-bit results wrap around as on the controller; written out because
 * converting an out-of-range int to int8_t is implementation-defined in C. */
static int8_t wrap8(int value)
{
    value &= 0xFF;
    return (int8_t)(value >= 128 ? value - 256 : value);
}

static tovik_vm_status stop_with(tovik_vm* vm, uint8_t error, uint16_t at)
{
    vm->status = TOVIK_VM_ERROR;
    vm->error = error;
    vm->error_pc = at;
    return TOVIK_VM_ERROR;
}

void tovik_vm_reset(tovik_vm* vm, uint16_t size, uint32_t step_limit)
{
    uint8_t i;
    vm->pc = 0;
    vm->size = size;
    vm->steps = 0;
    vm->step_limit = step_limit;
    vm->status = TOVIK_VM_RUNNING;
    vm->error = TOVIK_VM_OK;
    vm->error_pc = 0;
    vm->wait_tenths = 0;
    vm->receiver = 0;
    vm->left = 0;
    vm->right = 0;
    for (i = 0; i < TOVIK_VARIABLE_SLOTS; ++i)
        vm->vars[i] = 0;
    vm->call_depth = 0;
    vm->loop_depth = 0;
    for (i = 0; i < TOVIK_VM_CALL_DEPTH; ++i)
        vm->calls[i] = 0;
    for (i = 0; i < TOVIK_VM_LOOP_DEPTH; ++i)
        vm->loops[i] = 0;
}

const char* tovik_vm_error_name(uint8_t error)
{
    switch (error) {
    case TOVIK_VM_OK: return "OK";
    case TOVIK_VM_ERR_BAD_BYTE: return "BAD_BYTE";
    case TOVIK_VM_ERR_JUMP_RANGE: return "JUMP_RANGE";
    case TOVIK_VM_ERR_TRUNCATED: return "TRUNCATED";
    case TOVIK_VM_ERR_NO_EXIT: return "NO_EXIT";
    case TOVIK_VM_ERR_VARIABLE: return "VARIABLE";
    case TOVIK_VM_ERR_CALL_DEPTH: return "CALL_DEPTH";
    case TOVIK_VM_ERR_RETURN: return "RETURN";
    case TOVIK_VM_ERR_LOOP_DEPTH: return "LOOP_DEPTH";
    case TOVIK_VM_ERR_LOOP_CLOSE: return "LOOP_CLOSE";
    case TOVIK_VM_ERR_STEP_LIMIT: return "STEP_LIMIT";
    case TOVIK_VM_ERR_STOPPED: return "STOPPED";
    default: return "UNKNOWN";
    }
}

/* The instruction being executed: its address and how many operand bytes
 * have been read so far. Every operand is checked against the image size
 * before it is read, so a truncated image stops instead of reading past it. */
typedef struct {
    tovik_vm* vm;
    const tovik_vm_io* io;
    uint16_t start;
    uint16_t next; /* address of the next byte to read */
    uint8_t ok;
} cursor;

static uint8_t take(cursor* c)
{
    if (!c->ok)
        return 0;
    if (c->next >= c->vm->size) {
        c->ok = 0;
        return 0;
    }
    if (c->io->memory != 0)
        return c->io->memory[c->next++];
    return c->io->read(c->io->ctx, c->next++);
}

static uint16_t take_addr(cursor* c)
{
    uint16_t high = take(c);
    uint16_t low = take(c);
    return (uint16_t)((high << 8) | low);
}

static tovik_vm_status jump_to(cursor* c, uint16_t target)
{
    if (target >= c->vm->size)
        return stop_with(c->vm, TOVIK_VM_ERR_JUMP_RANGE, c->start);
    c->vm->pc = target;
    return TOVIK_VM_RUNNING;
}

/* A test is followed by its failure exit 03 addr: skipped when the test
 * holds, taken when it fails. */
static tovik_vm_status branch(cursor* c, int holds)
{
    uint8_t op = take(c);
    uint16_t target = take_addr(c);
    if (!c->ok)
        return stop_with(c->vm, TOVIK_VM_ERR_TRUNCATED, c->start);
    if (op != TOVIK_OP_JUMP)
        return stop_with(c->vm, TOVIK_VM_ERR_NO_EXIT, c->start);
    if (holds) {
        c->vm->pc = c->next;
        return TOVIK_VM_RUNNING;
    }
    return jump_to(c, target);
}

static int compare(uint8_t op, int8_t left, int8_t right)
{
    switch (op) {
    case TOVIK_OP_TEST_GT: return left > right;
    case TOVIK_OP_TEST_LT: return left < right;
    case TOVIK_OP_TEST_EQ: return left == right;
    case TOVIK_OP_TEST_GE: return left >= right;
    case TOVIK_OP_TEST_LE: return left <= right;
    default: return left != right; /* TOVIK_OP_TEST_NE */
    }
}

static int8_t calculate(uint8_t op, int8_t left, int8_t right)
{
    switch (op) {
    case TOVIK_OP_ADD: return wrap8(left + right);
    case TOVIK_OP_SUB: return wrap8(left - right);
    case TOVIK_OP_MUL: return wrap8(left * right);
    default: /* TOVIK_OP_DIV: division by zero gives 0 rather than a fault */
        return right == 0 ? 0 : wrap8(left / right);
    }
}

static void act(cursor* c, uint8_t kind, uint8_t a, uint8_t b, uint8_t cc, uint8_t d, uint16_t addr)
{
    tovik_vm_action action;
    action.kind = kind;
    action.a = a;
    action.b = b;
    action.c = cc;
    action.d = d;
    action.addr = addr;
    c->io->action(c->io->ctx, &action);
}

tovik_vm_status tovik_vm_step(tovik_vm* vm, const tovik_vm_io* io)
{
    cursor c;
    uint8_t op, x, y;
    uint16_t addr;

    if (vm->status == TOVIK_VM_END || vm->status == TOVIK_VM_ERROR)
        return (tovik_vm_status)vm->status;
    if (vm->step_limit != 0 && vm->steps >= vm->step_limit)
        return stop_with(vm, TOVIK_VM_ERR_STEP_LIMIT, vm->pc);
    ++vm->steps;

    c.vm = vm;
    c.io = io;
    c.start = vm->pc;
    c.next = vm->pc;
    c.ok = 1;
    op = take(&c);
    if (!c.ok)
        return stop_with(vm, TOVIK_VM_ERR_TRUNCATED, c.start);
    vm->status = TOVIK_VM_RUNNING;

    switch (op) {
    case TOVIK_OP_GOTO_MAIN:
    case TOVIK_OP_JUMP:
        addr = take_addr(&c);
        if (!c.ok)
            break;
        return jump_to(&c, addr);

    case TOVIK_OP_WAIT:
        x = take(&c);
        if (!c.ok)
            break;
        vm->pc = c.next;
        vm->wait_tenths = x;
        vm->status = TOVIK_VM_WAIT;
        return TOVIK_VM_WAIT;

    case TOVIK_OP_MOTOR:
        x = take(&c);
        if (!c.ok)
            break;
        vm->pc = c.next;
        act(&c, TOVIK_ACT_MOTOR, (uint8_t)((x >> 6) + 1), (uint8_t)((x >> 4) & 1), (uint8_t)(x & 0x0F), 0, 0);
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_SERVO:
        x = take(&c);
        y = take(&c);
        if (!c.ok)
            break;
        vm->pc = c.next;
        act(&c, TOVIK_ACT_SERVO, x, y, 0, 0, 0);
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_PORT_ON:
    case TOVIK_OP_PORT_OFF:
        x = take(&c);
        if (!c.ok)
            break;
        vm->pc = c.next;
        act(&c, op == TOVIK_OP_PORT_ON ? TOVIK_ACT_PORT_ON : TOVIK_ACT_PORT_OFF, x, 0, 0, 0, 0);
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_END:
        vm->pc = c.start;
        vm->status = TOVIK_VM_END;
        return TOVIK_VM_END;

    case TOVIK_OP_TEST_PORT:
        x = take(&c);
        if (!c.ok)
            break;
        return branch(&c, (io->inputs(io->ctx) & x) != 0);

    case TOVIK_OP_REMOTE_PORT:
        x = take(&c);
        if (!c.ok)
            break;
        vm->receiver = x;
        vm->pc = c.next;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_TEST_KEYS:
        x = take(&c);
        if (!c.ok)
            break;
        return branch(&c, vm->receiver != 0 && (io->keys(io->ctx, vm->receiver) & x) != 0);

    case TOVIK_OP_CALL:
        addr = take_addr(&c);
        if (!c.ok)
            break;
        if (vm->call_depth >= TOVIK_VM_CALL_DEPTH)
            return stop_with(vm, TOVIK_VM_ERR_CALL_DEPTH, c.start);
        if (addr >= vm->size)
            return stop_with(vm, TOVIK_VM_ERR_JUMP_RANGE, c.start);
        vm->calls[vm->call_depth++] = c.next;
        vm->pc = addr;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_RETURN:
        if (vm->call_depth == 0)
            return stop_with(vm, TOVIK_VM_ERR_RETURN, c.start);
        vm->pc = vm->calls[--vm->call_depth];
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_TEST_GT:
    case TOVIK_OP_TEST_LT:
    case TOVIK_OP_TEST_EQ:
    case TOVIK_OP_TEST_GE:
    case TOVIK_OP_TEST_LE:
    case TOVIK_OP_TEST_NE: return branch(&c, compare(op, vm->left, vm->right));

    case TOVIK_OP_ADD:
    case TOVIK_OP_SUB:
    case TOVIK_OP_MUL:
    case TOVIK_OP_DIV:
    case TOVIK_OP_INC:
    case TOVIK_OP_LEFT_VAR:
    case TOVIK_OP_RIGHT_VAR:
        x = take(&c);
        if (!c.ok)
            break;
        if (x >= TOVIK_VARIABLE_SLOTS)
            return stop_with(vm, TOVIK_VM_ERR_VARIABLE, c.start);
        vm->pc = c.next;
        if (op == TOVIK_OP_LEFT_VAR) {
            vm->left = vm->vars[x];
        } else if (op == TOVIK_OP_RIGHT_VAR) {
            vm->right = vm->vars[x];
        } else if (op == TOVIK_OP_INC) {
            /* Only a LOOP counts with 4C, and its next instruction is the jump
             * back to the loop test: make the counter the left operand again,
             * since the body may have used the operands for its own tests. */
            vm->vars[x] = wrap8(vm->vars[x] + 1);
            vm->left = vm->vars[x];
        } else {
            vm->vars[x] = calculate(op, vm->left, vm->right);
        }
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_SET_VAR:
        x = take(&c);
        y = take(&c);
        if (!c.ok)
            break;
        if (x >= TOVIK_VARIABLE_SLOTS)
            return stop_with(vm, TOVIK_VM_ERR_VARIABLE, c.start);
        vm->vars[x] = wrap8(y);
        vm->pc = c.next;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_LEFT_CONST:
    case TOVIK_OP_RIGHT_CONST:
        x = take(&c);
        if (!c.ok)
            break;
        if (op == TOVIK_OP_LEFT_CONST)
            vm->left = wrap8(x);
        else
            vm->right = wrap8(x);
        vm->pc = c.next;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_LOOP_OPEN:
        /* Every LOOP shares counter 10: keep the enclosing loop's count. */
        if (vm->loop_depth >= TOVIK_VM_LOOP_DEPTH)
            return stop_with(vm, TOVIK_VM_ERR_LOOP_DEPTH, c.start);
        vm->loops[vm->loop_depth++] = vm->vars[TOVIK_LOOP_COUNTER_VAR];
        vm->pc = c.next;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_LOOP_CLOSE:
        if (vm->loop_depth == 0)
            return stop_with(vm, TOVIK_VM_ERR_LOOP_CLOSE, c.start);
        vm->vars[TOVIK_LOOP_COUNTER_VAR] = vm->loops[--vm->loop_depth];
        vm->pc = c.next;
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_LED_MATRIX:
        x = take(&c); /* mode */
        if (!c.ok)
            break;
        if (x & TOVIK_LED_MODE_DOTS) {
            addr = c.next;
            if ((uint32_t)addr + TOVIK_LED_DOT_BYTES > vm->size) {
                c.ok = 0;
                break;
            }
            vm->pc = (uint16_t)(addr + TOVIK_LED_DOT_BYTES);
            act(&c, TOVIK_ACT_LED_DOTS, (uint8_t)(((x >> 1) & 7) + 1), 0, 0, 0, addr);
        } else {
            y = take(&c); /* font index */
            if (!c.ok)
                break;
            vm->pc = c.next;
            act(&c, TOVIK_ACT_LED_FONT, (uint8_t)(((x >> 1) & 7) + 1), y, (uint8_t)((x >> 4) & 3),
                (uint8_t)((x >> 6) & 3), 0);
        }
        return TOVIK_VM_RUNNING;

    case TOVIK_OP_RAND: {
        /* Heads or tails decides whether the body runs; either way the robot
         * first pauses a random 0..t tenths of a second. */
        tovik_vm_status status;
        uint8_t holds, pause;
        x = take(&c);
        if (!c.ok)
            break;
        holds = (uint8_t)(io->random(io->ctx) < 128);
        pause = (uint8_t)(io->random(io->ctx) % ((uint16_t)x + 1));
        status = branch(&c, holds);
        if (status != TOVIK_VM_RUNNING || pause == 0)
            return status;
        vm->wait_tenths = pause;
        vm->status = TOVIK_VM_WAIT;
        return TOVIK_VM_WAIT;
    }

    case TOVIK_OP_RAND_END: vm->pc = c.next; return TOVIK_VM_RUNNING;

    default: return stop_with(vm, TOVIK_VM_ERR_BAD_BYTE, c.start);
    }
    return stop_with(vm, TOVIK_VM_ERR_TRUNCATED, c.start);
}
