/*
 * A test component that the loader fills and the tests read back. describe ties JSON keys to
 * members and operation names to methods, and registerClass enters that table in the shared
 * registry as "Probe". The operations merely append to calls, so a test can see which ran, in what
 * order and with what argument.
 */
#pragma once

#include "platform/scene/ClassInfo.h"

#include <string>
#include <vector>

namespace cd::test {

struct ProbeEntry {
    std::string name;
    float weight = 0.0f;
    // Keys absent from this table are refused as unknown fields, reported with the item's index.
    static void describe(FieldTableBuilder<ProbeEntry>& t) { t.field("name", &ProbeEntry::name).field("weight", &ProbeEntry::weight); }
};

// A component with one field of every kind the loader knows, and a few operations.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    Vec3 offset{0.0f};
    Color tint{0.0f};
    Ref<GameObject> target;
    Ref<Probe> peer;
    TemplateRef spawn;
    std::vector<int> numbers;
    std::vector<ProbeEntry> entries;

    // Left out of describe, so scene text cannot set it.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Say(std::string text) { calls.push_back("Say " + text); }

    // A new member stays unreachable from scenes until it is listed here.
    static void describe(ClassBuilder<Probe>& c)
    {
        c.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("tint", &Probe::tint)
            .field("target", &Probe::target)
            .field("peer", &Probe::peer)
            .field("spawn", &Probe::spawn)
            .field("numbers", &Probe::numbers)
            .field("entries", &Probe::entries)
            .operation("Hit", &Probe::Hit)
            .operation("Add", &Probe::Add)
            .operation("Say", &Probe::Say);
    }
    static void registerClass() { ComponentRegistry::instance().add<Probe>("Probe"); }
};

} // namespace cd::test
