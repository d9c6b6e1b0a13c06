/*
 * Each callback hands its name to Note, which adds a "who.what" line to the journal the recorder
 * points to. Several recorders can share one journal, so the order of its lines is the call order
 * across objects.
 */
#pragma once
// A component that writes every callback it gets into a shared journal, so
// tests can compare the exact order.

#include <string>
#include <vector>

#include "engine/core/Core.h"

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    // Leaves the journal empty, so the next Take returns only what was added since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class Recorder : public Component {
public:
    // Not owned: the journal must outlive the callbacks. With null, they are dropped.
    Journal* journal = nullptr;
    std::string id;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* what) {
        // An empty id falls back to the object's name.
        if (journal) journal->Add(id.empty() ? gameObject().name : id, what);
    }
};

inline Recorder* AddRecorder(GameObject* go, Journal& j, std::string id = {}) {
    return go->AddComponentWith<Recorder>([&](Recorder& r) {
        r.journal = &j;
        r.id = std::move(id);
    });
}
