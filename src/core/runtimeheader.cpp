#include "runtimeheader.h"

#include <cstdio>

namespace tovik {

namespace {

std::string Hex2(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", v & 0xffu);
    return buf;
}

const char* const kHead = R"(#define __AVR_LIBC_DEPRECATED_ENABLE__ 1
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/signal.h>
#include <stdlib.h>
#include <util/delay_basic.h>

#ifndef INTERRUPT
#define INTERRUPT(vector) ISR(vector, ISR_NOBLOCK)
#endif

#define IS(input) (input<6)?(PINC & (1<<input)):(PINB & (1<<(input-4)))
#define SET(output) (output<2)?(PORTB |= (1<<output)):(PORTD |= (1<<output))
#define CLR(output) (output<2)?(PORTB &= ~(1<<output)):(PORTD &= ~(1<<output))

)";

const char* const kPrototypes = R"(
#define PWM_PERIOD 200     // 0.01us X 200 = 2ms
// A motor chip's speed (1 to 15, either sign) as a PWM duty: 15 runs at full power.
#define MOTOR_DUTY(v) ((unsigned char)((abs(v) > 15 ? 15 : abs(v)) * PWM_PERIOD / 15))

/// General function declaration
void sensor(void);	//interrupt func
unsigned char RcvCal(unsigned char data);	//interrupt remocon func
void RcvRemoconData(unsigned char raw_nbl_data);	//interrupt remocon func
)";

const char* const kGlobals = R"(
volatile unsigned char g_bPwmDuty[8] = {0, 0, 0, 0, 0, 0, 0, 0};
volatile unsigned char g_bPortServo = 0;
volatile unsigned char g_bServoStart = 0;
volatile unsigned int  g_iServoPosition[8];
volatile unsigned char g_cMotor=0;
volatile unsigned int g_iServoTracking[8];
volatile unsigned int g_iServoVelocity[8];
volatile unsigned char g_bPortLevel=0;
volatile unsigned char g_bPortFlag=0;
volatile unsigned char RemoconPort = 6;
volatile unsigned char PreRemoconLevelFlag = 0;
volatile unsigned char RemoconHighCnt = 0;
volatile unsigned char RemoconLowCnt = 0;
volatile unsigned char REMOCON = 0;  // the remocon key data : [/][/][/][M][R][L][B][F]
volatile unsigned char RemoconUse = 0; //remocon use flag
volatile unsigned char T = 1;
volatile unsigned char INPUT=0;
volatile unsigned char REMOCON_USE=0;
volatile unsigned int g_iGlobalDelay=0;

INTERRUPT(SIG_OVERFLOW1)
{
    static unsigned int temp=0;

    if(g_bPortServo & (1<<g_cMotor))
    {
        g_iServoTracking[g_cMotor]=g_iServoPosition[g_cMotor];
        if(g_bPortLevel)
        {
            SET(g_cMotor);
            temp=0xffff-g_iServoTracking[g_cMotor];
            TCNT1=temp;
            g_bPortLevel=0;
        }
        else
        {
            CLR(g_cMotor);
            temp=0x0af0-g_iServoTracking[g_cMotor];
            temp=0xffff-temp;
            TCNT1=temp;
            g_bPortLevel=1;
            g_cMotor++;
            if(g_cMotor>7) g_cMotor=0;
        }
    }
    else
    {
        TCNT1= 0xf50f;
        g_cMotor++;
        if(g_cMotor>7) g_cMotor=0;
    }
}

INTERRUPT(SIG_OUTPUT_COMPARE2)
{
    sensor();
    g_iGlobalDelay++;
)";

const char* const kRemoconTick = R"(
    if(PreRemoconLevelFlag)
    {
        if(IS(RemoconPort))
        {
            RemoconHighCnt++;
        }
        else
        {
            RemoconLowCnt = 1;
            RcvRemoconData(RemoconHighCnt);
            PreRemoconLevelFlag = 0;
        }
    }
    else
    {
        if(IS(RemoconPort))
        {
            RemoconHighCnt = 1;
            PreRemoconLevelFlag = 1;
        }
        else
        {
            if(RemoconLowCnt++ > 20)
            {
                RemoconLowCnt = 1;
                REMOCON = 0;
            }
        }
    }

    if(T == PWM_PERIOD)  T = 1;
    else T++;
}

)";

const char* const kRemoconDecoder = R"(void RcvRemoconData(unsigned char raw_nbl_data)
{
    static unsigned char step = 0;
    static unsigned char buf[2];
    unsigned char cal_data;
    unsigned char nbl_data = 0;

    if(raw_nbl_data < 185)
    {
        cal_data=raw_nbl_data+5;
        nbl_data=RcvCal(cal_data);
    }

    switch(step)
    {
    case 0:
        if(nbl_data == 1) step = 1;
        break;
    case 1:
        buf[0] = nbl_data - 2;
        step = 2;
        break;
    default:
        buf[1] = nbl_data - 2;
        REMOCON = ((buf[0]&0x0F)|((buf[1]<<4)&0xF0));
        step = 0;
        break;
    }
}

)";

const char* const kTail = R"(void on(unsigned char output_port)
{
    unsigned char i;
    for(i=0;i<8;i++)
    {
        if(output_port & (1<<i))
        {
            g_bPortFlag |= (1<<i);
            g_bPortServo &= ~(1<<i);
            g_bPwmDuty[i]=200;
        }
    }
}

void off(unsigned char output_port)
{
    unsigned char i;
    for(i=0;i<8;i++)
    {
        if(output_port & (1<<i))
        {
            g_bPortFlag &= ~(1<<i);
            g_bPortServo &= ~(1<<i);
            g_bPwmDuty[i]=0;
        }
    }
}

void delay_ms(unsigned int count)
{
    // as few waits as Delay_us can count, so that no time slips between them
    while(count > 60)
    {
        Delay_us(60000);
        count -= 60;
    }
    Delay_us(count * 1000);
}

// Waits count microseconds by watching timer 2, which start() sets to count
// from 0 to OCR2 once a microsecond: the interrupts that run meanwhile do not
// stretch the wait, and the compiler cannot take it away.
void Delay_us(unsigned int count)
{
    unsigned char last, now;
    unsigned int step;

    if((TCCR2 & 0x07) == 0)
    {
        // timer 2 does not run yet (before start): about a microsecond a pass
        while(count--) _delay_loop_2(1);
        return;
    }
    last = TCNT2;
    for(;;)
    {
        now = TCNT2;
        step = now >= last ? now - last : now + OCR2 + 1 - last;
        last = now;
        if(step >= count) return;
        count -= step;
    }
}

// When main returns, the C library switches the interrupts off and stops:
// the outputs would freeze half-way through a PWM period and the servo
// pulses would end. Like the robot at the end of a program, keep them going.
void keep_outputs(void) __attribute__((naked, used, section(".fini8")));
void keep_outputs(void)
{
    for(;;);
}

void sensor(void)
{
    INPUT=~(PINC&0x3f);
    if(PINB&0x04)   INPUT&=~(0x40);
    else INPUT|=0x40;
    INPUT&=0x7f;
}

void start(void)
{
    DDRB |= 0x03;
    DDRD |= 0xFC;
    TIMSK |= 0x80;
    TCCR2 = 0x0a;
    OCR2 = 100;
    TCCR1A = 0x00;
    TCCR1B = 0x02;
    TIMSK|=0x04;
    PORTB |= 0x04;
    PORTC |= 0x3F;
    sei();
    delay_ms(500);
}
)";

std::string Build()
{
    std::string t = kHead;
    for (int n = 1; n <= 8; ++n)
        t += "#define OUT" + std::to_string(n) + " " + Hex2(1u << (n - 1)) + "\n";
    t += "\n";
    for (int n = 1; n <= 7; ++n)
        t += "#define IN" + std::to_string(n) + "\t(INPUT&" + Hex2(1u << (n - 1)) + ")\n";
    t += "\n";
    for (int n = 1; n <= 5; ++n)
        t += "#define REMOCON" + std::to_string(n) + " (REMOCON&" + Hex2(1u << (n - 1)) + ")\n";
    t += kPrototypes;
    for (int n = 1; n <= 4; ++n)
        t += "void motor" + std::to_string(n) + "(signed int velocity);\n";
    for (int n = 1; n <= 8; ++n)
        t += "void servo" + std::to_string(n) + "(unsigned char position);//0~256\n";
    t += "void delay_ms(unsigned int count);\n"
         "void Delay_us(unsigned int count);\n"
         "void on(unsigned char output_port);\n"
         "void off(unsigned char output_port);\n";
    t += kGlobals;

    // Software PWM on every channel that is no servo channel.
    for (unsigned k = 0; k < 8; ++k) {
        std::string bit = Hex2(1u << k);
        std::string port = k < 2 ? "PORTB" : "PORTD";
        std::string i = std::to_string(k);
        t += "\n    if(!(g_bPortServo & " + bit + "))\n    {\n";
        t += "        if((g_bPortFlag & " + bit + ") && T<=g_bPwmDuty[" + i + "])\n";
        t += "            " + port + " |= " + bit + ";\n";
        t += "        else\n";
        t += "            " + port + " &= ~" + bit + ";\n    }\n";
    }
    t += kRemoconTick;

    t += "unsigned char RcvCal(unsigned char data)\n{\n";
    const char* groups[] = {"if(data<70)", "else if(data<130)", "else if(data<190)"};
    for (int g = 0; g < 3; ++g) {
        t += std::string("    ") + groups[g] + "\n    {\n";
        for (int r = 1; r <= 6; ++r) {
            int result = g * 6 + r;
            int limit = 10 + result * 10;
            t += std::string("        ") + (r == 1 ? "if" : "else if") + "(data<" + std::to_string(limit) +
                ")\treturn " + std::to_string(result) + ";\n";
        }
        t += "    }\n";
    }
    t += "    return 0;\n}\n\n";

    for (unsigned n = 1; n <= 8; ++n) {
        std::string b = Hex2(1u << (n - 1));
        std::string i = std::to_string(n - 1);
        t += "void servo" + std::to_string(n) + "(unsigned char position)\n{\n";
        t += "    if(position>205)\t\tposition=205;\n";
        t += "    g_bPortServo |= " + b + ";\n";
        t += "    g_bPortFlag &= ~ (" + b + ");\n";
        t += "    g_iServoVelocity[" + i + "]=0x40;\n";
        t += "    g_iServoPosition[" + i + "]=(unsigned int)((position<<3)+650);\n";
        t += "    if((g_bServoStart&" + b + ")==0) g_iServoTracking[" + i +
            "]=(unsigned int)((position<<3)+650);\n";
        t += "    g_bServoStart|=" + b + ";\n}\n\n";
    }

    t += kRemoconDecoder;

    for (unsigned n = 1; n <= 4; ++n) {
        std::string m = Hex2(3u << (2 * (n - 1)));
        std::string a = std::to_string(2 * n - 2);
        std::string b = std::to_string(2 * n - 1);
        t += "void motor" + std::to_string(n) + "(signed int velocity)\n{\n";
        t += "    g_bPortFlag|=" + m + ";\n";
        t += "    g_bPortServo&=~(" + m + ");\n";
        t += "    if(velocity == 0)\n    {\n";
        t += "       g_bPwmDuty[" + a + "] = 200;\n";
        t += "       g_bPwmDuty[" + b + "] = 200;\n    }\n";
        // A chip's speed is 0 to 15; the PWM counts to 200, so speed 15 is full power.
        t += "    else if(velocity < 0)\n    {\n";
        t += "       g_bPwmDuty[" + a + "] = 0;\n";
        t += "       g_bPwmDuty[" + b + "] = MOTOR_DUTY(velocity);\n    }\n";
        t += "    else\n    {\n";
        t += "       g_bPwmDuty[" + a + "] = MOTOR_DUTY(velocity);\n";
        t += "       g_bPwmDuty[" + b + "] = 0;\n    }\n}\n\n";
    }

    t += kTail;

    std::string crlf;
    crlf.reserve(t.size() + t.size() / 16);
    for (char c : t) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

} // namespace

const std::string& CRuntimeHeader::Text()
{
    static const std::string text = Build();
    return text;
}

} // namespace tovik
