# Builds one model of the robot firmware and turns it into the Intel HEX text the updater
# carries; run as a script (cmake -P) by the build and by the firmware tests.
#
#   -DCC=avr-gcc -DOBJCOPY=avr-objcopy  the tool chain (leave CC out to check HEX_IN only)
#   -DSOURCE_DIR=<repo>/src             where robot/ and core/ are
#   -DMODEL=DD|EE                       the controller model
#   -DELF=<file>                        the linked program (kept for simulators)
#   -DHEX_IN=<file>                     objcopy's output, or a HEX file to check
#   -DHEX_OUT=<file>                    the image: a type 02 record, the data, the end record
#   -DLIMIT=<hex>                       first address the firmware may not use (default 1C00,
#                                       where the 1 KB boot loader of the ATmega8 begins)
#
# Fails, naming the addresses, when the firmware reaches into the boot loader, when a record
# is malformed or when the compiler warns.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED LIMIT)
  set(LIMIT 1C00)
endif()
math(EXPR limit "0x${LIMIT}")

if(DEFINED CC)
  set(sources ${SOURCE_DIR}/robot/firmware/firmware.c ${SOURCE_DIR}/robot/vm/robotvm.c
              ${SOURCE_DIR}/robot/vm/robotserial.c)
  execute_process(
    COMMAND ${CC} -mmcu=atmega8 -DF_CPU=8000000UL -DTOVIK_MODEL_${MODEL} -Os -std=c99 -Wall -Wextra
            -Wpedantic -Werror -ffunction-sections -fdata-sections -Wl,--gc-sections -I${SOURCE_DIR}
            ${sources} -o ${ELF}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "firmware ${MODEL} does not build:\n${errors}")
  endif()
  execute_process(COMMAND ${OBJCOPY} -O ihex -R .eeprom ${ELF} ${HEX_IN} RESULT_VARIABLE status
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "firmware ${MODEL}: no Intel HEX:\n${errors}")
  endif()
endif()

file(STRINGS ${HEX_IN} lines NO_HEX_CONVERSION)
set(top -1)
set(data "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^:([0-9A-F][0-9A-F])([0-9A-F][0-9A-F][0-9A-F][0-9A-F])([0-9A-F][0-9A-F])")
    message(FATAL_ERROR "${HEX_IN}: not an Intel HEX record: ${line}")
  endif()
  math(EXPR count "0x${CMAKE_MATCH_1}")
  math(EXPR address "0x${CMAKE_MATCH_2}")
  set(type ${CMAKE_MATCH_3})
  string(LENGTH "${line}" length)
  math(EXPR expected "11 + 2 * ${count}")
  if(NOT length EQUAL expected)
    message(FATAL_ERROR "${HEX_IN}: record of the wrong length: ${line}")
  endif()
  if(type STREQUAL "00")
    math(EXPR last "${address} + ${count} - 1")
    if(last GREATER top)
      set(top ${last})
    endif()
    list(APPEND data "${line}")
  elseif(type STREQUAL "01")
    break()
  elseif(NOT type STREQUAL "03")
    # objcopy writes no address extensions for an 8 KB part; anything else is a surprise.
    message(FATAL_ERROR "${HEX_IN}: unexpected record type ${type}")
  endif()
endforeach()

if(top LESS 0)
  message(FATAL_ERROR "${HEX_IN}: no data")
endif()
if(top GREATER_EQUAL limit)
  math(EXPR used "${top} + 1")
  math(EXPR topHex "${top}" OUTPUT_FORMAT HEXADECIMAL)
  message(FATAL_ERROR
          "firmware ${MODEL} is too large:\n  ${used} bytes, ending at ${topHex}, reach into the boot loader at ${LIMIT}")
endif()

if(DEFINED HEX_OUT)
  # The records the updater expects: an extended segment address of 0000 first, the data
  # in address order, the end of file last.
  list(PREPEND data ":020000020000FC")
  list(APPEND data ":00000001FF")
  list(JOIN data "\n" text)
  file(WRITE ${HEX_OUT}.tmp "${text}\n")
  file(RENAME ${HEX_OUT}.tmp ${HEX_OUT})
endif()
math(EXPR used "${top} + 1")
message(STATUS "firmware ${MODEL}: ${used} bytes, boot loader at ${LIMIT}")
