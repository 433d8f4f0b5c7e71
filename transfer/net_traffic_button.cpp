/*
 * A small window that samples one interface's traffic on a timer and draws it as a scrolling bar
 * graph. It owns a CNetTraffic and a TrafficHistory. On each tick the sample timer reads the byte
 * delta, turns it into bytes per second and adds it to the history, and both timers repaint.
 * Before Init, settings are only stored. Init sizes the history to the width and starts sampling,
 * and later changes of type or interface restart it. A right click shows the interfaces and the
 * scaling toggle.
 */
#include "transfer/net_traffic_button.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include "controls/mem_dc.h"
#include "platform/number_text.h"
#include "platform/ui/colour.h"

namespace {

constexpr platform::ui::ColorRef kGridColour = 0x204020;
constexpr platform::ui::ColorRef kBackColour = platform::ui::Rgb(0, 0, 0);
constexpr platform::ui::ColorRef kBarColour = platform::ui::Rgb(0, 200, 64);
constexpr platform::ui::ColorRef kTextColour = platform::ui::Rgb(192, 255, 192);
constexpr platform::ui::ColorRef kNameColour = platform::ui::Rgb(255, 224, 128);
constexpr int kCorner = 5;

wxString MenuEntry(const transfer::CNetTraffic& t, int index) {
    std::string name;
    t.GetNetworkInterfaceName(&name, index);
    // Totals are in bytes and are shown in MB by dividing by 1048576; a name that cannot be read
    // stays empty.
    return wxString::FromUTF8(platform::FormatNumbers("%s : %.1f MB", name.c_str(), t.GetInterfaceTotalTraffic(index) / 1048576.0));
}

}  // namespace

CNetTrafficButton::CNetTrafficButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                     transfer::CNetTraffic::Source source, transfer::CNetTraffic::FlagsSource flags)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      m_traffic(std::move(source), std::move(flags)) {
    // The paint handler draws every pixel through a memory DC, so the toolkit must not erase the
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_sampleTimer.SetOwner(this, 2);
    m_redrawTimer.SetOwner(this, 1);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC paint(this);
        const wxSize size = GetClientSize();
        CMemDC mem(paint, wxRect(size));
        Draw(mem.dc(), size);
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        // Only timer 2 samples, but every timer event, from timer 1 as well, repaints the graph.
        if (e.GetId() == 2) Sample();
        Refresh(false);
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        std::unique_ptr<wxMenu> menu(BuildMenu());
        const int chosen = GetPopupMenuSelectionFromUser(*menu, e.GetPosition());
        if (chosen != wxID_NONE) OnMenuCommand(chosen);
    });
}

CNetTrafficButton::~CNetTrafficButton() { StopTimers(); }

void CNetTrafficButton::Init() {
    SetFont(wxFont(wxFontInfo(wxSize(0, 10)).FaceName("Arial")));
    // One history slot per pixel column, plus the extra slot Resize keeps.
    m_history.Resize(GetClientSize().GetWidth());
    m_initialised = true;
    RestartSampling();
}

void CNetTrafficButton::SetTrafficType(int type) {
    // Before Init the type is only stored; Init's restart then applies it.
    m_type = type;
    m_traffic.SetTrafficType(type == 1 ? transfer::kCounterReceived
                             : type == 2 ? transfer::kCounterSent
                                         : transfer::kCounterTotal);
    if (m_initialised) RestartSampling();
}

void CNetTrafficButton::SelectTrafficInterface(int index) {
    m_interface = index;
    if (m_callback) m_callback(index);
    if (m_initialised) RestartSampling();
    UpdateToolTip();
    Refresh(false);
}

std::string CNetTrafficButton::interfaceName() const {
    std::string name;
    m_traffic.GetNetworkInterfaceName(&name, m_interface);
    return name;
}

void CNetTrafficButton::UpdateToolTip() {
    const std::string name = interfaceName();
    SetToolTip(wxString::FromUTF8((name.empty() ? std::string() : name + ": ") + m_history.BothText()));
}

void CNetTrafficButton::SetUpdateSpeed(int sampleMs, int redrawMs) {
    m_sampleMs = sampleMs > 0 ? sampleMs : 1000;
    m_redrawMs = redrawMs > 0 ? redrawMs : 50;
    // Non-positive values fall back to 1000 and 50. Timers are restarted only when they already
    // run, so a call made before Init just stores the speeds.
    if (m_sampleTimer.IsRunning()) StartTimers();
}

void CNetTrafficButton::RestartSampling() {
    StopTimers();
    m_history.Clear();
    // Two samples prime the counter: the first of an interface is always 0.
    m_traffic.GetTraffic(m_interface);
    m_traffic.GetTraffic(m_interface);
    // Both priming results are dropped, so the first plotted sample spans one sample interval.
    StartTimers();
}

void CNetTrafficButton::StartTimers() {
    m_sampleTimer.Start(m_sampleMs);
    m_redrawTimer.Start(m_redrawMs);
}

void CNetTrafficButton::StopTimers() {
    m_sampleTimer.Stop();
    m_redrawTimer.Stop();
}

void CNetTrafficButton::Sample() {
    const double bytes = m_traffic.GetTraffic(m_interface);
    // Bytes over one interval become bytes per second: 51200 bytes in 1000 ms give 51200, which
    // shows as 50.0 KB/sec.
    m_history.Add(bytes * 1000.0 / m_sampleMs);
    UpdateToolTip();
}

void CNetTrafficButton::Draw(wxDC& dc, const wxSize& size) const {
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // White goes first, then the rounded background, so the corners outside the rounding stay
    // white.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, w, h);
    dc.SetClippingRegion(0, 0, w, h);
    dc.SetBrush(wxBrush(platform::ui::ToColour(kBackColour)));
    dc.DrawRoundedRectangle(0, 0, w, h, kCorner);
    // Grid lines that scroll with the samples.
    dc.SetPen(wxPen(platform::ui::ToColour(kGridColour)));
    const int off = m_history.gridOffset();
    // The offset grows by one per sample, so each vertical line starts one pixel further left each
    // time and moves with the bars.
    for (int x = w - 1 - off; x >= 0; x -= transfer::kTrafficGridStep) dc.DrawLine(x, 1, x, h - 1);
    for (int y = h - 1; y >= 0; y -= transfer::kTrafficGridStep) dc.DrawLine(1, y, w - 1, y);
    // Bars from the bottom, newest at the right edge.
    const auto& samples = m_history.samples();
    const double max = m_history.maximum();
    if (max > 0) {
        dc.SetPen(wxPen(platform::ui::ToColour(kBarColour)));
        const int n = static_cast<int>(samples.size());
        for (int i = 0; i < n; ++i) {
            const auto& s = samples[static_cast<std::size_t>(i)];
            if (!s.valid || s.value <= 0) continue;
            // With a history sized to the width, n = w + 1. For w = 100 the newest slot, i = 100,
            // lands at x = 99, and the oldest, i = 0, at x = -1, which is skipped.
            const int x = w - n + i;
            if (x < 0 || x >= w) continue;
            // Bars scale to h - 2 pixels and are rounded, and any positive sample shows at least
            // one pixel. With h = 40 and half the maximum, 0.5 * 38 + 0.5 = 19.5 is drawn as 19.
            int bar = static_cast<int>(s.value / max * (h - 2) + 0.5);
            if (bar < 1) bar = 1;
            dc.DrawLine(x, h - 1, x, h - 1 - bar);
        }
    }
    dc.SetFont(GetFont());
    dc.SetTextForeground(platform::ui::ToColour(kTextColour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString value = wxString::FromUTF8(m_history.ValueText());
    dc.DrawText(value, 2, 1);
    // The interface's name after the value, over the oldest samples (the
    // newest stay in sight at the right), on the background colour so that
    // bars behind it do not hide it; a name too long for the room loses its end.
    wxString name = wxString::FromUTF8(interfaceName());
    if (!name.empty()) {
        const int x = 2 + dc.GetTextExtent(value).x + 4;
        const int room = w - 2 - x;
        // Characters come off the end until the name plus the ellipsis fits, but one character is
        // always kept, even if it still overflows.
        if (dc.GetTextExtent(name).x > room) {
            const wxString dots = wxString::FromUTF8("…");
            while (name.length() > 1 && dc.GetTextExtent(name + dots).x > room) name.RemoveLast();
            name += dots;
        }
        const wxSize text = dc.GetTextExtent(name);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(platform::ui::ToColour(kBackColour)));
        dc.DrawRectangle(x - 2, 1, text.x + 4, text.y);
        dc.SetTextForeground(platform::ui::ToColour(kNameColour));
        dc.DrawText(name, x, 1);
    }
    dc.DestroyClippingRegion();
}

wxMenu* CNetTrafficButton::BuildMenu() const {
    auto* menu = new wxMenu;
    menu->Append(kMenuCurrent, MenuEntry(m_traffic, m_interface));
    menu->AppendSeparator();
    auto* sub = new wxMenu;
    // Interface i gets id kMenuInterface + i, which OnMenuCommand turns back into the index.
    for (int i = 0; i < m_traffic.InterfaceCount(); ++i) sub->Append(kMenuInterface + i, MenuEntry(m_traffic, i));
    menu->AppendSubMenu(sub, "Select Interface");
    menu->AppendSeparator();
    menu->Append(kMenuToggle, wxString("Toggle scaling to ") + m_history.ToggleText());
    return menu;
}

void CNetTrafficButton::OnMenuCommand(int id) {
    // Interface ids outside the listed range are ignored; every command repaints.
    if (id == kMenuToggle) {
        m_history.ToggleScaling();
    } else if (id >= kMenuInterface && id < kMenuInterface + m_traffic.InterfaceCount()) {
        SelectTrafficInterface(id - kMenuInterface);
    }
    Refresh(false);
}
