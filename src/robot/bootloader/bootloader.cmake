# Builds one model of the robot's boot loader for the top kilobyte of the ATmega8's flash
# and writes it as Intel HEX for an ISP programmer; run as a script (cmake -P) by the build.
#
#   -DCC=avr-gcc -DOBJCOPY=avr-objcopy  the tool chain
#   -DSOURCE_DIR=<repo>/src             where robot/ and core/ are
#   -DMODEL=DD|EE                       the controller model
#   -DELF=<file> -DHEX=<file>           the linked program and its image
#
# The link fails when the boot loader outgrows its kilobyte (1C00 to 1FFF); so does a warning.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CC} -mmcu=atmega8 -DF_CPU=8000000UL -DTOVIK_MODEL_${MODEL} -Os -flto -std=c99 -Wall -Wextra
          -Wpedantic -Werror -ffunction-sections -fdata-sections -Wl,--gc-sections
          -Wl,--section-start=.text=0x1C00 -I${SOURCE_DIR} ${SOURCE_DIR}/robot/bootloader/bootloader.c
          ${SOURCE_DIR}/robot/vm/robotboot.c -o ${ELF}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "boot loader ${MODEL} does not build or does not fit its kilobyte:\n${errors}")
endif()
execute_process(COMMAND ${OBJCOPY} -O ihex -R .eeprom ${ELF} ${HEX}.tmp RESULT_VARIABLE status
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "boot loader ${MODEL}: no Intel HEX:\n${errors}")
endif()
# Only data and the end: the start address record (type 03) means nothing to a programmer
# of the flash, and some tools refuse it.
file(STRINGS ${HEX}.tmp lines NO_HEX_CONVERSION)
list(FILTER lines EXCLUDE REGEX "^:[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]03")
list(JOIN lines "\n" text)
file(WRITE ${HEX}.tmp "${text}\n")
file(RENAME ${HEX}.tmp ${HEX})
