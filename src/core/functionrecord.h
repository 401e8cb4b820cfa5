#pragma once
// CFunctionRecord: a user function: its name and its template, the function's chips in
// template order. The record owns the template chips (their branch heads belong to their
// containers and are not listed). Template chips are linked like program chips, so the
// template can also be walked as a chain from its first element; ELSE markers (kind 5996)
// take part only in the list. Template chips are never in the program and never drawn.

#include <memory>
#include <string>
#include <vector>

#include "chip.h"

namespace tovik {

class CFunctionRecord {
public:
    explicit CFunctionRecord(std::string name = {}) : m_name(std::move(name)) {}

    // The first chip of the function's flow, or null for an empty function.
    CChip* First() const { return m_template.empty() ? nullptr : m_template.front().get(); }

    std::vector<std::unique_ptr<CChip>> m_template;
    std::string m_name;
};

} // namespace tovik
