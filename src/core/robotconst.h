/* robotconst.h - every constant that the editor and the robot controller speak.
 *
 * One header for both sides of the serial line: the editor's link layer and
 * compiler (C++20) and the robot's interpreter and firmware (C99) include it,
 * so a value changed here changes on both ends at once. Plain #defines and
 * enums only, so it stays valid C99 and C++ and can be used from an AVR build.
 *
 * Who owns what: the values are ours (the robot firmware is our own); the
 * compiler may add image-related names below, the link layer the protocol ones.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Serial line: 9600 baud, 8 data bits, no parity, one stop bit.
 * ------------------------------------------------------------------------ */
#define TOVIK_LINE_BAUD 9600
#define TOVIK_LINE_DATA_BITS 8

/* ------------------------------------------------------------------------
 * Three-byte commands, editor to robot, in wire order.
 *
 * Every command is a lead byte A5, a command number and the complement of
 * that number. The robot finds commands by looking at the last three bytes
 * it received, so the complement makes a false match from stray bytes very
 * unlikely, and none of them contains the idle byte 55 or the frame byte AA.
 * Each command is given as its three bytes and as the hexadecimal text that
 * the editor's SendHex takes.
 * ------------------------------------------------------------------------ */
#define TOVIK_CMD_LEAD 0xA5

#define TOVIK_CMD_VERSION_ID 0x01
#define TOVIK_CMD_RUN_ID 0x02
#define TOVIK_CMD_STOP_ID 0x03
#define TOVIK_CMD_DOWNLOAD_ID 0x04
#define TOVIK_CMD_VERIFY_ID 0x05
#define TOVIK_CMD_GO_ON_ID 0x06
#define TOVIK_CMD_VERIFY_FAIL_ID 0x07

#define TOVIK_CMD_VERSION "A501FE" /* version query */
#define TOVIK_CMD_RUN "A502FD" /* start the stored program */
#define TOVIK_CMD_STOP "A503FC" /* stop the running program */
#define TOVIK_CMD_DOWNLOAD "A504FB" /* begin a download */
#define TOVIK_CMD_VERIFY "A505FA" /* begin verification (read back) */
#define TOVIK_CMD_GO_ON "A506F9" /* go on */
#define TOVIK_CMD_VERIFY_FAIL "A507F8" /* verification failed */

/* ------------------------------------------------------------------------
 * Robot to editor.
 *
 * RobotAck: ready for the next step, page accepted, download complete.
 * VerifyMark: sent before and after the image read back.
 * RobotNak: our robot's refusal (bad size, bad page checksum); the editor
 * needs no special handling for it: anything but RobotAck fails the step.
 * Lead byte 5A; none begins with the idle byte 55 or the frame byte AA,
 * which the editor's receive filter treats specially.
 * ------------------------------------------------------------------------ */
#define TOVIK_REPLY_LEAD 0x5A

#define TOVIK_ROBOT_ACK_ID 0x06
#define TOVIK_VERIFY_MARK_ID 0x16
#define TOVIK_ROBOT_NAK_ID 0x15

#define TOVIK_ROBOT_ACK "5A06F9" /* RobotAck */
#define TOVIK_VERIFY_MARK "5A16E9" /* VerifyMark */
#define TOVIK_ROBOT_NAK "5A15EA" /* RobotNak */

/* Single bytes with a meaning of their own in the robot's stream. */
#define TOVIK_IDLE_BYTE 0x55 /* sent about every 50 ms while connected */
#define TOVIK_FRAME_BYTE 0xAA /* version frame: AA, version, AA */

#define TOVIK_IDLE_PERIOD_MS 50

/* The lowest robot firmware version the editor accepts. */
#define TOVIK_MIN_ROBOT_VERSION 0x0F
#define TOVIK_ROBOT_VERSION 0x0F /* the version our firmware reports */

/* Pauses after every byte written by the editor. */
#define TOVIK_BYTE_PAUSE_MS 10 /* robot protocol */
#define TOVIK_BOOT_BYTE_PAUSE_MS 1 /* firmware updater */

/* ------------------------------------------------------------------------
 * Program memory and the download.
 * ------------------------------------------------------------------------ */
#define TOVIK_EEPROM_SIZE 512 /* bytes of program memory in the robot */
#define TOVIK_PAGE_SIZE 16 /* image bytes per download page */
#define TOVIK_MAX_IMAGE 511 /* largest image before padding */
#define TOVIK_MAX_VARIABLES 16
#define TOVIK_LOOP_COUNTER_VAR 0x10 /* the LOOP counter, never a user variable */
#define TOVIK_VARIABLE_SLOTS 17 /* user variables 00..0F and the counter */

/* ------------------------------------------------------------------------
 * Byte codes of the download image, with their operands.
 * "addr" is two bytes, high byte first. A test (TEST_*, RAND) is always
 * followed by a JUMP, its failure exit: taken when the test fails, skipped
 * when it holds.
 * ------------------------------------------------------------------------ */
enum TovikImageByte {
    TOVIK_OP_PAD = 0x00, /* padding after the end; never executed */
    TOVIK_OP_GOTO_MAIN = 0x01, /* addr: first entry, go to the main program */
    TOVIK_OP_WAIT = 0x02, /* t: wait t tenths of a second */
    TOVIK_OP_JUMP = 0x03, /* addr: jump (failure exit after a test) */
    TOVIK_OP_MOTOR = 0x10, /* b: motor (b>>6)+1, bit 4 forward, bits 3-0 speed */
    TOVIK_OP_SERVO = 0x11, /* m, p: servo mask m to position p - 5 */
    TOVIK_OP_PORT_ON = 0x12, /* m: switch on the output ports in m */
    TOVIK_OP_PORT_OFF = 0x13, /* m: switch off the output ports in m */
    TOVIK_OP_END = 0x1F, /* end of program */
    TOVIK_OP_TEST_PORT = 0x20, /* m: test input port mask m */
    TOVIK_OP_REMOTE_PORT = 0x21, /* m: select the remote receiver on port mask m */
    TOVIK_OP_TEST_KEYS = 0x22, /* k: test the remote keys in mask k */
    TOVIK_OP_CALL = 0x30, /* addr: call a function */
    TOVIK_OP_RETURN = 0x31, /* return from a function */
    TOVIK_OP_TEST_GT = 0x40, /* left > right */
    TOVIK_OP_TEST_LT = 0x41, /* left < right */
    TOVIK_OP_TEST_EQ = 0x42, /* left == right */
    TOVIK_OP_TEST_GE = 0x43, /* left >= right */
    TOVIK_OP_TEST_LE = 0x44, /* left <= right */
    TOVIK_OP_TEST_NE = 0x45, /* left <> right */
    TOVIK_OP_ADD = 0x4A, /* v: variable v = left + right */
    TOVIK_OP_SUB = 0x4B, /* v: variable v = left - right */
    TOVIK_OP_INC = 0x4C, /* v: variable v + 1 (the LOOP counter) */
    TOVIK_OP_MUL = 0x4E, /* v: variable v = left * right */
    TOVIK_OP_DIV = 0x4F, /* v: variable v = left / right */
    TOVIK_OP_SET_VAR = 0x50, /* v, c: variable v = c */
    TOVIK_OP_LEFT_VAR = 0x51, /* v: left operand is variable v */
    TOVIK_OP_LEFT_CONST = 0x52, /* c: left operand is c */
    TOVIK_OP_RIGHT_VAR = 0x53, /* v: right operand is variable v */
    TOVIK_OP_RIGHT_CONST = 0x54, /* c: right operand is c */
    TOVIK_OP_LOOP_OPEN = 0x60, /* opens a counted loop */
    TOVIK_OP_LOOP_CLOSE = 0x61, /* closes a counted loop */
    TOVIK_OP_LED_MATRIX = 0x70, /* mode, then 1 byte (font) or 10 bytes (dots) */
    TOVIK_OP_RAND = 0x80, /* t: random test with time value t */
    TOVIK_OP_RAND_END = 0x81 /* end of a RAND block */
};

/* LED dot-matrix mode byte: bit 0 set when ten data bytes follow. */
#define TOVIK_LED_MODE_DOTS 0x01
#define TOVIK_LED_DOT_BYTES 10

/* ------------------------------------------------------------------------
 * Boot loader of the robot controller (firmware update).
 * ------------------------------------------------------------------------ */
#define TOVIK_BOOT_ANNOUNCE_15 0xDD /* model announcing itself with DD: image 15 */
#define TOVIK_BOOT_ANNOUNCE_20 0xEE /* model announcing itself with EE: image 20 */
#define TOVIK_BOOT_IMAGE_15 15
#define TOVIK_BOOT_IMAGE_20 20

/* Greeting: the updater writes a challenge byte from this range; the boot
 * loader answers challenge + OFFSET_PLAIN (start the transfer) or challenge
 * + OFFSET_COMMAND (write BOOT_EXTRA_COMMAND first, then start), mod 256. */
#define TOVIK_BOOT_CHALLENGE_MIN 0x10
#define TOVIK_BOOT_CHALLENGE_MAX 0x9F
#define TOVIK_BOOT_OFFSET_PLAIN 0x17
#define TOVIK_BOOT_OFFSET_COMMAND 0x2B
#define TOVIK_BOOT_EXTRA_COMMAND 0x5C

#define TOVIK_BOOT_NEXT_PAGE 0x21 /* '!': send the next page */
#define TOVIK_BOOT_RESEND 0x40 /* '@': send the last page again */
#define TOVIK_BOOT_END 0xFF /* written twice: end of the firmware */
#define TOVIK_BOOT_ABORT 0x2D /* '-': written 300 times after too many resends */
#define TOVIK_BOOT_ABORT_COUNT 300
#define TOVIK_BOOT_FAIL_COUNT 20 /* '@' bytes written on the failure screen */

#define TOVIK_BOOT_PAGE_SIZE 64
#define TOVIK_BOOT_FLASH_SIZE 8192

/* Positions within a 64-byte flash page that travel complemented (255 - b).
 * Use as: static const unsigned char k[] = TOVIK_BOOT_COMPLEMENTED; */
#define TOVIK_BOOT_COMPLEMENTED                                                                              \
    {                                                                                                        \
        3, 17, 42, 60                                                                                        \
    }
#define TOVIK_BOOT_COMPLEMENTED_COUNT 4

#ifdef __cplusplus
}
#endif
