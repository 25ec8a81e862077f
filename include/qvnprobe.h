// qvnprobe.h: the host conformance probe, a module file that a host loads in place of
// qvncart (qvnprobe.so, qvnprobe.dll). It has qvncart's exports and records, converts
// nothing, and has two exports more: one runs the checks of QVNPROBE_RULES against the
// host context that mcn_main received and writes a report, one raises a floating-point
// exception through the host's raise routine as qvncart does.
#ifndef QVNPROBE_H
#define QVNPROBE_H

#include <stdint.h>

// Writes the report into area: one line a check, "passed RULE: what was seen" or
// "FAILED RULE: what was seen and what the module needs", then a line of totals. The
// text is NUL-ended and cut to capacity; the result is the length of the whole
// report, so a result of capacity or more asks for a larger area (a null area with
// capacity 0 asks for the length alone). Call mcn_main
// first; the probe calls the host's routines and memory services from the calling
// thread, with the arguments qvncart passes.
#define QVNPROBE_REPORT_EXPORT "qvnprobe_report"
typedef int32_t (*qvnprobe_report_function)(char* area, int32_t capacity);

// Raises through the host's raise routine exactly as qvncart does for an arcsine of 2:
// code 0xC0000090, the word 0, one argument, the word 0x444F4DF1. It returns only when
// the raise routine returned to it (1), or without raising when the raise chain leads
// to no routine (2). Call it where the host lands a raise; a later report says whether
// the routine came back.
#define QVNPROBE_RAISE_EXPORT "qvnprobe_raise"
typedef int32_t (*qvnprobe_raise_function)(void);

// The rules that the report checks, in report order. One row each:
//   X(C++ name, rule name, what the host must do)
#define QVNPROBE_RULES(X)                                                                           \
  X(kNumberValue, "number-value",                                                                   \
    "The number reader stores the double nearest to the longest decimal number at the start of "    \
    "the text: a sign, digits, a point and digits, an exponent only when digits follow its "        \
    "letter; the point is the decimal mark whatever the locale.")                                   \
  X(kNumberLength, "number-length",                                                                 \
    "It returns 0 and sets the request's count to the characters of that number, so that "          \
    "30W reads 30 from 2 characters and 1/10 reads 1 from 1.")                                      \
  X(kNumberCount, "number-count",                                                                   \
    "It reads nothing at or past the request's count: qvncart counts up to the first comma, so "    \
    "500000,5 reads 500000 from 6 characters and ,5 is no number.")                                 \
  X(kNumberNone, "number-none",                                                                     \
    "A text that begins with no decimal number (a letter, a lone sign or point, inf, nan, an "      \
    "empty count) gets a NaN in the result slot and a return other than 0.")                        \
  X(kNumberFloatState, "number-float-state",                                                        \
    "It reads each text to the same double, rounded to nearest, in every floating-point state "     \
    "its caller may be in: rounding up, down or toward zero, x87 precision of 53 or 24 bits, "      \
    "flush-to-zero with denormals-are-zero.")                                                       \
  X(kNumberStateKept, "number-state-kept",                                                          \
    "It gives its caller the x87 control word and the MXCSR controls back as it found them.")       \
  X(kDatumMessage, "datum-message",                                                                 \
    "The message-text fetch of each datum definition (messages 275 to 284 of set 275), into "       \
    "qvncart's area of 256 bytes, gives a text of 1 to 255 characters.")                            \
  X(kDatumEntry, "datum-entry",                                                                     \
    "Each such text is one definition entry without + or blank: towgs84= with 3 or 7 numbers "      \
    "that the number reader reads whole, or nadgrids= with a list of grid names, so that the "      \
    "datum gets its shift.")                                                                        \
  X(kErrorMessages, "error-messages",                                                               \
    "Every message that qvncart reports for an error code (90 plus the code's magnitude, set "      \
    "275) has a text of 1 to 255 characters.")                                                      \
  X(kFormatKey, "format-key",                                                                       \
    "The format routine writes rlat_%d and rlon_%d for 1, 2 and 3 into qvncart's area of 10 "       \
    "bytes as rlat_1 and so on, NUL-ended, and nothing past the area.")                             \
  X(kTranslateRoutine, "translate-routine",                                                         \
    "The translate routine translates the bytes of a text in place as the translation table "       \
    "does, the given length and no byte past it.")                                                  \
  X(kTranslationTable, "translation-table",                                                         \
    "The translation table turns no byte other than 0 into 0, which would cut a grid name.")        \
  X(kCharClass, "char-class",                                                                       \
    "The character-class table gives the classes qvncart tests: the digit bit (4) on 0 to 9 "       \
    "alone, the space bit (8) on blank and tab and on no other printable character, one of the "    \
    "bits 0x17 on every printable character but the blank.")                                        \
  X(kMemoryAllocate, "memory-allocate",                                                             \
    "The allocate routine gives a block for each size qvncart may ask, with the flags "             \
    "QVN_ALLOC_FLAGS; the probe gives every block back with free(self, block, 0, 4).")              \
  X(kMemoryZero, "memory-zero",                                                                     \
    "Every byte of every block is 0, also in blocks made of memory that was given back dirty.")     \
  X(kMemoryAlign, "memory-align",                                                                   \
    "Every block is aligned to 8 bytes, as the doubles of qvncart's records need.")                 \
  X(kMemoryDistinct, "memory-distinct",                                                             \
    "Blocks alive together do not overlap: each keeps what was written into all of its bytes.")     \
  X(kRaiseChain, "raise-chain",                                                                     \
    "The raise chain (context byte 328, byte 744, byte 96, the cell) leads to a routine.")          \
  X(kRaiseLanding, "raise-landing",                                                                 \
    "The raise routine does not return to the module: the host calls qvnprobe_raise where it "      \
    "lands a raise before it asks for the report.")

#endif  // QVNPROBE_H
