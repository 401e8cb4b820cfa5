#pragma once
// CHelpTopics: the fixed topic tree of the help viewer. Each node has a key, the key of its
// parent (empty for the root), the text shown in the tree and the page it opens. The nodes
// are listed in the order they are added to the tree, parents before their children, so
// that order is also the tree's top-down order; a node's place in it selects its page.
// The keys and pages are fixed; the texts are English and translated where the tree shows
// them (context "tovik::CHelpTopics").

#include <QString>

#include <span>

namespace tovik {

struct CHelpTopic {
    const char* key;
    const char* parent; // "" for the root
    const char* text;
    const char* page;
};

class CHelpTopics {
public:
    static constexpr int kCount = 46;
    // The nodes in creation order; element 0 is the root.
    static std::span<const CHelpTopic> All();
    // The page of the node at `place` (1 to kCount); empty outside that range.
    static QString PageOf(int place);
    // The place (1 to kCount) of the first node showing `page`; 0 when no node shows it.
    static int PlaceOfPage(const QString& page);
};

} // namespace tovik
