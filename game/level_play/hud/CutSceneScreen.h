#pragma once
// The cut-scene letterbox: the driving buttons and the mini-map step aside and
// no idle advert interrupts; at the end, buttons held when it began are let go
// and the idle-advert clock starts again.

class Component;
struct GameplayScreenRefs;

class CutSceneScreen {
public:
    /// `host` is the component it works for (its world has the input); `refs` are the widgets it switches.
    CutSceneScreen(Component& host, const GameplayScreenRefs& refs) : host_(host), refs_(refs) {}

    void Begin();
    void End();

private:
    Component& host_;
    const GameplayScreenRefs& refs_;
};
