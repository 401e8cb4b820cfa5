#include "cidentifier.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

#include "hex.h"

namespace tovik {

namespace {

// Keywords of gnu99, the runtime's own names (main.h and stdlib.h), and what the C file
// itself uses.
constexpr std::array kLanguageAndRuntime = {
    "CLR",
    "INPUT",
    "INTERRUPT",
    "IS",
    "RcvCal",
    "RcvRemoconData",
    "PreRemoconLevelFlag",
    "REMOCON",
    "RemoconHighCnt",
    "RemoconLowCnt",
    "RemoconPort",
    "RemoconUse",
    "SET",
    "T",
    "_Bool",
    "_Complex",
    "_Imaginary",
    "abort",
    "abs",
    "asm",
    "atexit",
    "atof",
    "atoi",
    "atol",
    "auto",
    "break",
    "bsearch",
    "calloc",
    "case",
    "char",
    "const",
    "continue",
    "default",
    "delay_ms",
    "Delay_us",
    "div",
    "do",
    "double",
    "dtostre",
    "dtostrf",
    "else",
    "enum",
    "exit",
    "extern",
    "float",
    "for",
    "free",
    "goto",
    "if",
    "inline",
    "int",
    "itoa",
    "labs",
    "ldiv",
    "long",
    "ltoa",
    "main",
    "malloc",
    "off",
    "on",
    "qsort",
    "rand",
    "random",
    "realloc",
    "register",
    "restrict",
    "return",
    "sensor",
    "short",
    "signed",
    "sizeof",
    "srand",
    "srandom",
    "start",
    "static",
    "strtod",
    "strtol",
    "strtoul",
    "struct",
    "switch",
    "typedef",
    "typeof",
    "ultoa",
    "union",
    "unsigned",
    "utoa",
    "void",
    "volatile",
    "while",
};

// Macros of avr-libc for the ATmega8 (avr/io.h, avr/interrupt.h, stdlib.h, inttypes) and of
// avr-gcc itself whose names are plain letters and digits, as avr-libc 2.0 defines them.
constexpr const char* kAvrMacros[] = {
    "ACBG",   "ACD",    "ACI",     "ACIC",   "ACIE",       "ACIS0",   "ACIS1",    "ACME",     "ACO",
    "ACSR",   "ADC",    "ADCH",    "ADCL",   "ADCSR",      "ADCSRA",  "ADCW",     "ADEN",     "ADFR",
    "ADIE",   "ADIF",   "ADLAR",   "ADMUX",  "ADPS0",      "ADPS1",   "ADPS2",    "ADSC",     "AS2",
    "ASSR",   "AVR",    "BLBSET",  "BORF",   "COM1A0",     "COM1A1",  "COM1B0",   "COM1B1",   "COM20",
    "COM21",  "CPHA",   "CPOL",    "CS00",   "CS01",       "CS02",    "CS10",     "CS11",     "CS12",
    "CS20",   "CS21",   "CS22",    "DD0",    "DD1",        "DD2",     "DD3",      "DD4",      "DD5",
    "DD6",    "DD7",    "DDB0",    "DDB1",   "DDB2",       "DDB3",    "DDB4",     "DDB5",     "DDB6",
    "DDB7",   "DDC0",   "DDC1",    "DDC2",   "DDC3",       "DDC4",    "DDC5",     "DDC6",     "DDD0",
    "DDD1",   "DDD2",   "DDD3",    "DDD4",   "DDD5",       "DDD6",    "DDD7",     "DDRB",     "DDRC",
    "DDRD",   "DOR",    "DORD",    "E2END",  "E2PAGESIZE", "EEAR",    "EEARH",    "EEARL",    "EECR",
    "EEDR",   "EEMWE",  "EERE",    "EERIE",  "EEWE",       "EXTRF",   "FE",       "FLASHEND", "FOC1A",
    "FOC1B",  "FOC2",   "FUSEMEM", "FUSES",  "GICR",       "GIFR",    "GIMSK",    "ICES1",    "ICF1",
    "ICNC1",  "ICR1",   "ICR1H",   "ICR1L",  "INT0",       "INT1",    "INTF0",    "INTF1",    "ISC00",
    "ISC01",  "ISC10",  "ISC11",   "ISR",    "IVCE",       "IVSEL",   "LOCKBITS", "LOCKMEM",  "MCUCR",
    "MCUCSR", "MCUSR",  "MPCM",    "MSTR",   "MUX0",       "MUX1",    "MUX2",     "MUX3",     "NULL",
    "OCF1A",  "OCF1B",  "OCF2",    "OCIE1A", "OCIE1B",     "OCIE2",   "OCR1A",    "OCR1AH",   "OCR1AL",
    "OCR1B",  "OCR1BH", "OCR1BL",  "OCR2",   "OCR2UB",     "OSCCAL",  "PB0",      "PB1",      "PB2",
    "PB3",    "PB4",    "PB5",     "PB6",    "PB7",        "PC0",     "PC1",      "PC2",      "PC3",
    "PC4",    "PC5",    "PC6",     "PD0",    "PD1",        "PD2",     "PD3",      "PD4",      "PD5",
    "PD6",    "PD7",    "PE",      "PGERS",  "PGWRT",      "PIN0",    "PIN1",     "PIN2",     "PIN3",
    "PIN4",   "PIN5",   "PIN6",    "PIN7",   "PINB",       "PINB0",   "PINB1",    "PINB2",    "PINB3",
    "PINB4",  "PINB5",  "PINB6",   "PINB7",  "PINC",       "PINC0",   "PINC1",    "PINC2",    "PINC3",
    "PINC4",  "PINC5",  "PINC6",   "PIND",   "PIND0",      "PIND1",   "PIND2",    "PIND3",    "PIND4",
    "PIND5",  "PIND6",  "PIND7",   "PORF",   "PORT0",      "PORT1",   "PORT2",    "PORT3",    "PORT4",
    "PORT5",  "PORT6",  "PORT7",   "PORTB",  "PORTB0",     "PORTB1",  "PORTB2",   "PORTB3",   "PORTB4",
    "PORTB5", "PORTB6", "PORTB7",  "PORTC",  "PORTC0",     "PORTC1",  "PORTC2",   "PORTC3",   "PORTC4",
    "PORTC5", "PORTC6", "PORTD",   "PORTD0", "PORTD1",     "PORTD2",  "PORTD3",   "PORTD4",   "PORTD5",
    "PORTD6", "PORTD7", "PSR10",   "PSR2",   "PUD",        "RAMEND",  "RAMSTART", "REFS0",    "REFS1",
    "RWWSB",  "RWWSRE", "RXB8",    "RXC",    "RXCIE",      "RXEN",    "SE",       "SFIOR",    "SIGNAL",
    "SM0",    "SM1",    "SM2",     "SP",     "SPCR",       "SPDR",    "SPE",      "SPH",      "SPI2X",
    "SPIE",   "SPIF",   "SPL",     "SPMCR",  "SPMEN",      "SPMIE",   "SPR0",     "SPR1",     "SPSR",
    "SREG",   "TCCR0",  "TCCR1A",  "TCCR1B", "TCCR2",      "TCN2UB",  "TCNT0",    "TCNT1",    "TCNT1H",
    "TCNT1L", "TCNT2",  "TCR2UB",  "TICIE1", "TIFR",       "TIMSK",   "TOIE0",    "TOIE1",    "TOIE2",
    "TOV0",   "TOV1",   "TOV2",    "TWA0",   "TWA1",       "TWA2",    "TWA3",     "TWA4",     "TWA5",
    "TWA6",   "TWAR",   "TWBR",    "TWCR",   "TWDR",       "TWEA",    "TWEN",     "TWGCE",    "TWIE",
    "TWINT",  "TWPS0",  "TWPS1",   "TWS3",   "TWS4",       "TWS5",    "TWS6",     "TWS7",     "TWSR",
    "TWSTA",  "TWSTO",  "TWWC",    "TXB8",   "TXC",        "TXCIE",   "TXEN",     "U2X",      "UBRRH",
    "UBRRL",  "UCPOL",  "UCSRA",   "UCSRB",  "UCSRC",      "UCSZ0",   "UCSZ1",    "UCSZ2",    "UDR",
    "UDRE",   "UDRIE",  "UMSEL",   "UPM0",   "UPM1",       "URSEL",   "USBS",     "WCOL",     "WDCE",
    "WDE",    "WDP0",   "WDP1",    "WDP2",   "WDRF",       "WDTCR",   "WGM10",    "WGM11",    "WGM12",
    "WGM13",  "WGM20",  "WGM21",   "XH",     "XL",         "XRAMEND", "YH",       "YL",       "ZH",
    "ZL",     "abs",    "cli",     "labs",   "reti",       "sei",
};

bool IsListed(std::string_view name)
{
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> set(kLanguageAndRuntime.begin(), kLanguageAndRuntime.end());
        set.insert(std::begin(kAvrMacros), std::end(kAvrMacros));
        return set;
    }();
    return names.contains(name);
}

// Names followed by a decimal number: the runtime's numbered routines and macros, and the
// C file's LOOP counters.
bool IsNumbered(std::string_view name, std::string_view stem, int first, int last)
{
    if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem)
        return false;
    std::string_view digits = name.substr(stem.size());
    if (digits.size() > 1 && digits[0] == '0')
        return false;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 100000)
            return false;
        n = n * 10 + (c - '0');
    }
    return n >= first && n <= last;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool CCIdentifier::IsPlainName(std::string_view name)
{
    return !name.empty() &&
        std::all_of(name.begin(), name.end(), [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); });
}

bool CCIdentifier::IsReserved(std::string_view name)
{
    if (IsListed(name))
        return true;
    if (name.substr(0, 3) == "PRI" || name.substr(0, 3) == "SCN")
        return true; // the inttypes format macros, a family of dozens
    return IsNumbered(name, "OUT", 1, 8) || IsNumbered(name, "IN", 1, 7) ||
        IsNumbered(name, "REMOCON", 1, 5) || IsNumbered(name, "motor", 1, 4) ||
        IsNumbered(name, "servo", 1, 8) || IsNumbered(name, "lcv", 0, 1 << 30);
}

std::string CCIdentifier::For(std::string_view name)
{
    if (IsPlainName(name) && !IsAsciiDigit(name[0]) && !IsReserved(name))
        return std::string(name);
    std::string id = "u_";
    for (char c : name) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c)) {
            id += c;
        } else {
            id += '_';
            Hex::AppendByte(id, static_cast<unsigned char>(c));
        }
    }
    return id;
}

} // namespace tovik
