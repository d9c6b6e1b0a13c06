// The UI renderer's overlays: a shown advert, the mediation debugger, the toast and the
// immediate-mode labels, drawn over the screens.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

#include "app/desktop/UiDraw.h"
#include "engine/ui/Gui.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdsServices.h"
#include "sdk/ads/MediationService.h"
#include "sdk/ads/Toast.h"

using uidraw::ToImColor;

// Covers the screen with an opaque backdrop, so nothing beneath shows through, then lays the title
// at 40% of the height and the countdown one and a half title heights below it. The pointer is
// handled last, because the hit test needs the close box worked out for drawing. Sizes here are
// plain points, apart from the text, which follows the current font.
void UiRenderer::DrawAdvert(AdOverlay& overlay, float pointsW, float pointsH) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(pointsW, pointsH), IM_COL32(18, 22, 30, 255));
    const AdOverlayInfo& info = overlay.info();
    const std::string title = "Advert" + (info.networkName.empty() ? std::string() : " - " + info.networkName);
    const float big = ImGui::GetFontSize() * 2.0f;
    const ImVec2 titleSize = ImGui::GetFont()->CalcTextSizeA(big, FLT_MAX, 0, title.c_str());
    dl->AddText(ImGui::GetFont(), big, ImVec2((pointsW - titleSize.x) * 0.5f, pointsH * 0.4f),
                IM_COL32(235, 235, 235, 255), title.c_str());
    // Rounded up, so 0.2 seconds left still reads "1 s" and "done" appears only once the time has
    // reached zero.
    const int left = static_cast<int>(std::ceil(overlay.secondsLeft()));
    const std::string count = left > 0 ? std::to_string(left) + " s" : "done";
    const ImVec2 countSize = ImGui::CalcTextSize(count.c_str());
    dl->AddText(ImVec2((pointsW - countSize.x) * 0.5f, pointsH * 0.4f + big * 1.5f), IM_COL32(200, 200, 200, 255),
                count.c_str());

    // The close button, top right: greyed with its countdown until it works.
    const float size = 44.0f;
    const ImVec2 a(pointsW - size - 16, 16), b(pointsW - 16, 16 + size);
    const bool enabled = overlay.closeEnabled();
    dl->AddRectFilled(a, b, enabled ? IM_COL32(240, 240, 240, 255) : IM_COL32(90, 90, 90, 255), 6);
    // The wait is rounded up as well: 2.1 seconds to go shows 3.
    const std::string mark = enabled ? "X" : std::to_string(static_cast<int>(std::ceil(overlay.secondsUntilClose())));
    const ImVec2 markSize = ImGui::CalcTextSize(mark.c_str());
    dl->AddText(ImVec2(a.x + (size - markSize.x) * 0.5f, a.y + (size - markSize.y) * 0.5f), IM_COL32(20, 20, 20, 255),
                mark.c_str());

    // The press, the release and the wheel are all used up here, so code that reads them later in
    // the frame sees none. Only the release is kept, since it decides the click.
    std::exchange(pointerWentDown_, false);
    const bool released = std::exchange(pointerWentUp_, false);
    wheel_ = 0;
    if (!released) return;
    const bool onClose = pointerX_ >= a.x && pointerX_ <= b.x && pointerY_ >= a.y && pointerY_ <= b.y;
    // The enabled flag only picks the look of the button; a release on the greyed box calls Close
    // too, and one elsewhere counts as a click on the advert.
    if (onClose) overlay.Close();
    else overlay.Click();
}

// Draws a modal panel over a dimmed screen from top to bottom, with y carrying the next free line
// through the table. Input is taken at the end, against the same close box corners that were
// drawn.
void UiRenderer::DrawMediationDebugger(MediationService& mediation, float pointsW, float pointsH) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(pointsW, pointsH), IM_COL32(0, 0, 0, 150));
    const float k = scale_;
    // The panel wants 900 by 560 scaled units, centred, but keeps a margin of at least 20. With k
    // = 1 a width of 1280 gives a margin of 190; a width of 800 would give -50, so 20 is used and
    // the panel shrinks to 760.
    const ImVec2 a(std::max(20.0f, (pointsW - 900 * k) * 0.5f), std::max(20.0f, (pointsH - 560 * k) * 0.5f));
    const ImVec2 b(pointsW - a.x, pointsH - a.y);
    dl->AddRectFilled(a, b, IM_COL32(28, 32, 40, 255), 12 * k);
    dl->AddRect(a, b, IM_COL32(120, 130, 150, 255), 12 * k, 0, 2 * k);

    // The bold font may be null, in which case the headings use ImGui's current font.
    ImFont* title = bold_ ? bold_ : ImGui::GetFont();
    const float big = 30 * k, text = 20 * k, pad = 24 * k;
    dl->AddText(title, big, ImVec2(a.x + pad, a.y + pad), IM_COL32(240, 240, 240, 255), "Mediation Debugger");
    const std::string status = mediation.IsInitialized() ? "SDK initialised" : "SDK not initialised";
    dl->AddText(regular_, text, ImVec2(a.x + pad, a.y + pad + big * 1.2f),
                mediation.IsInitialized() ? IM_COL32(120, 220, 130, 255) : IM_COL32(240, 170, 80, 255),
                status.c_str());

    // The close button, top right; Esc, Return, pad B and A press it too.
    const float cw = 120 * k, ch = 48 * k;
    const ImVec2 c0(b.x - pad - cw, a.y + pad), c1(b.x - pad, a.y + pad + ch);
    dl->AddRectFilled(c0, c1, IM_COL32(230, 230, 230, 255), 8 * k);
    const ImVec2 closeSize = regular_->CalcTextSizeA(text, FLT_MAX, 0, "Close");
    dl->AddText(regular_, text, ImVec2((c0.x + c1.x - closeSize.x) * 0.5f, (c0.y + c1.y - closeSize.y) * 0.5f),
                IM_COL32(20, 20, 20, 255), "Close");
    dl->AddRect(ImVec2(c0.x - 4 * k, c0.y - 4 * k), ImVec2(c1.x + 4 * k, c1.y + 4 * k), IM_COL32(255, 222, 40, 255),
                10 * k, 0, 4 * k);

    // One row per ad unit: its format, its unit id and what it is doing.
    // Room for a placeholder unit id ("ENTER_BANNER_AD_UNIT_ID_HERE") before the state.
    const float col1 = a.x + pad, col2 = a.x + pad + 170 * k, col3 = a.x + pad + 560 * k;
    // Starts the table below both the status line and the close button. With k = 1 that is 24 + 36
    // + 44 = 104 under the panel's top, while the button ends at 72.
    float y = a.y + pad + big * 1.2f + text * 2.2f;
    const float rowH = text * 1.6f;
    dl->AddText(title, text, ImVec2(col1, y), IM_COL32(170, 180, 200, 255), "Format");
    dl->AddText(title, text, ImVec2(col2, y), IM_COL32(170, 180, 200, 255), "Ad unit");
    dl->AddText(title, text, ImVec2(col3, y), IM_COL32(170, 180, 200, 255), "State");
    y += rowH;
    const std::vector<MediationDebuggerRow> rows = mediation.DebuggerRows();
    if (rows.empty()) dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(200, 200, 200, 255), "No ad units asked for yet.");
    size_t shown = 0;
    for (const MediationDebuggerRow& r : rows) {
        // Stops while there is still a line free for the "and N more" text, unless this is the
        // last row, which needs no such line. With rows 32 high and 50 left, two remaining rows
        // need 64, so neither is drawn and the text says "and 2 more".
        if (y + rowH * 2 > b.y - pad && shown + 1 < rows.size()) break;
        const ImU32 stateColor = r.state == "ready" || r.state == "loaded, hidden" || r.state == "shown"
                                     ? IM_COL32(120, 220, 130, 255)
                                 : r.state == "load failed" ? IM_COL32(240, 110, 100, 255)
                                                            : IM_COL32(235, 210, 110, 255);
        dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(230, 230, 230, 255), AdFormatText(r.kind));
        dl->AddText(regular_, text, ImVec2(col2, y), IM_COL32(230, 230, 230, 255), r.adUnitId.c_str());
        dl->AddText(regular_, text, ImVec2(col3, y), stateColor, r.state.c_str());
        y += rowH;
        ++shown;
    }
    if (shown < rows.size()) {
        const std::string more = "and " + std::to_string(rows.size() - shown) + " more";
        dl->AddText(regular_, text, ImVec2(col1, y), IM_COL32(170, 180, 200, 255), more.c_str());
    }

    // It takes every press: the close button closes it, the rest goes nowhere.
    std::exchange(pointerWentDown_, false);
    const bool released = std::exchange(pointerWentUp_, false);
    wheel_ = 0;
    // Forgets any press already under way, so a button, slider or scroll view held when the panel
    // appeared is not still held after it closes.
    pressing_ = false;
    pressedButton_.reset();
    pressedSlider_.reset();
    pressedScroll_.reset();
    if (released && pointerX_ >= c0.x && pointerX_ <= c1.x && pointerY_ >= c0.y && pointerY_ <= c1.y)
        mediation.CloseMediationDebugger();
}

// Sizes a box round the message and centres it, with the text's top at 82% of the height. A text
// 200 wide on a screen 1000 wide gives a box from 382 to 618. With no current message nothing is
// drawn.
void UiRenderer::DrawToast(const Toast& toast, float pointsW, float pointsH) {
    const ToastMessage* m = toast.Current();
    if (!m) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::CalcTextSize(m->text.c_str());
    const ImVec2 pad(18, 10);
    const ImVec2 a((pointsW - size.x) * 0.5f - pad.x, pointsH * 0.82f - pad.y);
    const ImVec2 b(a.x + size.x + 2 * pad.x, a.y + size.y + 2 * pad.y);
    dl->AddRectFilled(a, b, IM_COL32(30, 30, 30, 220), size.y);
    dl->AddText(ImVec2(a.x + pad.x, a.y + pad.y), IM_COL32(255, 255, 255, 255), m->text.c_str());
}

// Draws the labels in list order, so a later one covers an earlier one. Their rectangles are used
// as they come, with y running down from the top and without scale_ applied.
void UiRenderer::DrawLabels(World& world) {
    const Gui* gui = world.FindService<Gui>();
    if (!gui) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const GuiLabel& l : gui->labels()) {
        const float size = static_cast<float>(l.style.fontSize > 0 ? l.style.fontSize : 14);
        const char* begin = l.text.c_str();
        const char* end = begin + l.text.size();
        // A rectangle without a width means no wrapping. Measuring says so with FLT_MAX, while
        // AddText below says it with 0.
        const float wrap = l.rect.width > 0 ? l.rect.width : FLT_MAX;
        const ImVec2 ts = regular_->CalcTextSizeA(size, FLT_MAX, wrap, begin, end);
        const int a = static_cast<int>(l.style.alignment);
        // The alignment counts through a three by three grid, row by row from the top left: 5
        // gives column 2 and row 1, so right-aligned and centred vertically.
        const int col = a % 3, row = a / 3;
        // With a width of zero the same sums align the text about the point itself: centred text
        // extends half its width to either side of rect.x.
        const float x = col == 0 ? l.rect.x : col == 1 ? l.rect.x + (l.rect.width - ts.x) * 0.5f
                                                       : l.rect.x + l.rect.width - ts.x;
        const float y = row == 0 ? l.rect.y : row == 1 ? l.rect.y + (l.rect.height - ts.y) * 0.5f
                                                       : l.rect.y + l.rect.height - ts.y;
        dl->AddText(regular_, size, ImVec2(x, y), ToImColor(l.style.textColor, 1), begin, end,
                    l.rect.width > 0 ? l.rect.width : 0.0f);
    }
}
