
#include "main.h"

void TURN() 
{
    motor1(15);
    motor2(-15);
    delay_ms(500);
}

int main(void)
{
    start();
    int CN = 0;
    for (int lcv0=0; lcv0<3; lcv0++)
    {
        TURN();
        CN = CN + 1;
    }
    if (INPUT&IN1)
    {
        on(OUT1);
        on(OUT2);
    }
    else
    {
        off(OUT1);
        off(OUT2);
    }
    return 0;
}
