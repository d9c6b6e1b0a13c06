#pragma once
// The cut-scene letterbox: the driving buttons and the mini-map step aside and
// no idle advert interrupts; at the end, buttons held when it began are let go
// and the idle-advert clock starts again.

class UIManagerObject;

class CutSceneScreen {
public:
    explicit CutSceneScreen(UIManagerObject& ui) : ui_(ui) {}

    void Begin();
    void End();

private:
    UIManagerObject& ui_;
};
