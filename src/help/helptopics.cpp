#include "helptopics.h"

#include <array>

namespace tovik {

namespace {

constexpr std::array<CHelpTopic, CHelpTopics::kCount> kTopics{{
    {"r0", "", "Tovik Help", "index.htm"},
    {"r1", "r0", "How to use Tovik", "1.htm"},
    {"r1_1", "r1", "Tovik program installation", "11.htm"},
    {"r1_2", "r1", "RS-232 cable connection", "12.htm"},
    {"r1_3", "r1", "Screen overview", "13.htm"},
    {"r1_4", "r1", "Menu", "14.htm"},
    {"r1_4_1", "r1_4", "File", "141.htm"},
    {"r1_4_2", "r1_4", "Setting", "142.htm"},
    {"r1_4_3", "r1_4", "Mode", "143.htm"},
    {"r1_4_4", "r1_4", "Help", "144.htm"},
    {"r1_5", "r1", "Moving chip", "15.htm"},
    {"r1_6", "r1", "Adding chip", "16.htm"},
    {"r1_7", "r1", "Deleting chip", "17.htm"},
    {"r1_8", "r1", "Inserting chip between chips", "18.htm"},
    {"r1_9", "r1", "Picking chip out", "19.htm"},
    {"r1_10", "r1", "Copying chip", "112.htm"},
    {"r1_11", "r1", "Hiding chip", "113.htm"},
    {"r1_12", "r1", "Downloading program", "110.htm"},
    {"r1_13", "r1", "Exit", "111.htm"},
    {"r2", "r0", "Chip explanation", "2.htm"},
    {"r2_1", "r2", "Function", "21.htm"},
    {"r2_1_1", "r2_1", "New Function Chip", "211.htm"},
    {"r2_1_2", "r2_1", "Using Function", "216.htm"},
    {"r2_1_7", "r2_1", "Deleting Function", "217.htm"},
    {"r2_2", "r2", "Chips", "22.htm"},
    {"r2_2_1", "r2_2", "Start Chip", "221.htm"},
    {"r2_2_2", "r2_2", "DC Motor Chip", "222.htm"},
    {"r2_2_3", "r2_2", "Servo Chip", "223.htm"},
    {"r2_2_4", "r2_2", "Voice Chip", "224.htm"},
    {"r2_2_5", "r2_2", "Dot Matrix Chip", "225.htm"},
    {"r2_2_6", "r2_2", "On Chip", "226.htm"},
    {"r2_2_7", "r2_2", "Off Chip", "227.htm"},
    {"r2_2_8", "r2_2", "Variable Chip", "228.htm"},
    {"r2_2_9", "r2_2", "Calculate Chip", "229.htm"},
    {"r2_3", "r2", "Delay", "23.htm"},
    {"r2_3_1", "r2_3", "Delay Chip", "231.htm"},
    {"r2_4", "r2", "While", "24.htm"},
    {"r2_4_1", "r2_4", "While Chip", "241.htm"},
    {"r2_4_2", "r2_4", "Break Chip", "242.htm"},
    {"r2_4_3", "r2_4", "Loop Chip", "243.htm"},
    {"r2_5", "r2", "If Else", "25.htm"},
    {"r2_5_1", "r2_5", "If Chip", "251.htm"},
    {"r2_5_2", "r2_5", "Remote Control Chip", "252.htm"},
    {"r2_5_3", "r2_5", "IR Sensor Chip", "253.htm"},
    {"r2_5_4", "r2_5", "Contact S/W Chip", "254.htm"},
    {"r2_5_5", "r2_5", "Rand Chip", "255.htm"},
}};

} // namespace

std::span<const CHelpTopic> CHelpTopics::All() { return kTopics; }

QString CHelpTopics::PageOf(int place)
{
    if (place < 1 || place > kCount)
        return {};
    return QString::fromLatin1(kTopics[place - 1].page);
}

int CHelpTopics::PlaceOfPage(const QString& page)
{
    for (int i = 0; i < kCount; ++i)
        if (page == QLatin1String(kTopics[i].page))
            return i + 1;
    return 0;
}

} // namespace tovik
