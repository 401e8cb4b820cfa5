#pragma once
// A host for the interpreter in tests: memory, inputs and random bytes set
// by the test; every action recorded as "<tenths> NAME args", where tenths is
// the time the program's waits add up to.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "robot/vm/robotvm.h"

struct VmHost {
    std::vector<uint8_t> memory;
    uint8_t ports = 0;
    uint8_t keys = 0;
    uint8_t keysReceiver = 0; // receiver mask seen by the last key test
    std::vector<uint8_t> randoms;
    size_t nextRandom = 0;
    std::vector<std::string> actions;
    uint32_t tenths = 0;
    tovik_vm vm{};
    tovik_vm_io io{};

    explicit VmHost(std::vector<uint8_t> image) : memory(std::move(image))
    {
        io.ctx = this;
        io.read = [](void* c, uint16_t a) { return static_cast<VmHost*>(c)->memory.at(a); };
        io.inputs = [](void* c) { return static_cast<VmHost*>(c)->ports; };
        io.keys = [](void* c, uint8_t receiver) {
            auto* h = static_cast<VmHost*>(c);
            h->keysReceiver = receiver;
            return h->keys;
        };
        io.random = [](void* c) {
            auto* h = static_cast<VmHost*>(c);
            return h->randoms.empty() ? uint8_t{0} : h->randoms[h->nextRandom++ % h->randoms.size()];
        };
        io.action = [](void* c, const tovik_vm_action* a) { static_cast<VmHost*>(c)->Record(*a); };
    }

    static std::string Hex(unsigned v)
    {
        char t[4];
        std::snprintf(t, sizeof t, "%02X", v & 0xFFu);
        return t;
    }

    void Record(const tovik_vm_action& a)
    {
        std::string line = std::to_string(tenths) + " ";
        switch (a.kind) {
        case TOVIK_ACT_MOTOR:
            line += "MOTOR " + std::to_string(a.a) + (a.b ? " FWD " : " BWD ") + std::to_string(a.c);
            break;
        case TOVIK_ACT_SERVO: line += "SERVO " + Hex(a.a) + " " + std::to_string(int(a.b) - 5); break;
        case TOVIK_ACT_PORT_ON: line += "PORT_ON " + Hex(a.a); break;
        case TOVIK_ACT_PORT_OFF: line += "PORT_OFF " + Hex(a.a); break;
        case TOVIK_ACT_LED_FONT:
            line += "LED " + std::to_string(a.a) + " FONT " + Hex(a.b) + " COLOR " + std::to_string(a.c) +
                " ROTATE " + std::to_string(a.d);
            break;
        case TOVIK_ACT_LED_DOTS:
            line += "LED " + std::to_string(a.a) + " DOTS";
            for (int i = 0; i < 10; ++i)
                line += " " + Hex(memory.at(a.addr + i));
            break;
        default: line += "?"; break;
        }
        actions.push_back(line);
    }

    // Runs to the end or a stop; waits only add to `tenths`.
    tovik_vm_status Run(uint32_t stepLimit = 100000)
    {
        tovik_vm_reset(&vm, static_cast<uint16_t>(memory.size()), stepLimit);
        for (;;) {
            tovik_vm_status s = tovik_vm_step(&vm, &io);
            if (s == TOVIK_VM_WAIT)
                tenths += vm.wait_tenths;
            if (s == TOVIK_VM_END || s == TOVIK_VM_ERROR)
                return s;
        }
    }
};
