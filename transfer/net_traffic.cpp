/*
 * Measures interface byte counters and keeps a history of rates for drawing. CNetTraffic reads
 * device text through an injectable source and lists the interfaces at construction. Each
 * GetTraffic call returns the bytes moved since the previous call for the same interface, taking
 * CounterDelta per direction. A change of interface or counter type makes the next call a baseline
 * that returns 0. TrafficHistory holds a fixed window of samples, a maximum that follows its
 * scaling mode, and a grid offset that moves with each sample.
 */
#include "transfer/net_traffic.h"

#include <algorithm>
#include <cstdio>

#include "platform/number_text.h"
#include "platform/sysinfo.h"

namespace transfer {

// A smaller reading counts as a 32-bit wrap only when both values fit in 32 bits and the wrapped
// gap is under 2^31. For example, previous 4294967000 and now 100 give 296 + 100 = 396. Any other
// drop is taken as a reset and counts 0.
std::uint64_t CounterDelta(std::uint64_t previous, std::uint64_t now) {
    if (now >= previous) return now - previous;
    constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
    if (previous < k32 && now < k32) {
        const std::uint64_t wrapped = k32 - previous + now;
        if (wrapped < (std::uint64_t{1} << 31)) return wrapped;
    }
    return 0;
}

CNetTraffic::CNetTraffic(Source source, FlagsSource flags) : m_source(std::move(source)), m_flags(std::move(flags)) {
    if (!m_source) m_source = [] { return platform::ReadNetDevText(); };
    if (!m_flags) m_flags = [] { return platform::ReadNetInterfaceFlags(); };
    GetInterfaces();
}

int CNetTraffic::FirstActiveInterface() const {
    const auto flags = m_flags();
    if (!flags) return 0;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        const auto it = flags->find(m_names[i]);
        if (it != flags->end() && it->second.up && !it->second.loopback) return static_cast<int>(i);
    }
    return 0;
}

std::uint64_t CNetTraffic::CounterOf(std::uint64_t received, std::uint64_t sent) const {
    switch (m_counter) {
        case kCounterReceived: return received;
        case kCounterSent: return sent;
        default: return received + sent;
    }
}

int CNetTraffic::GetInterfaces() {
    m_names.clear();
    // m_lastValues stays parallel to m_names, with one slot per interface; 0 in a slot means that
    // interface has not been sampled yet.
    m_lastValues.clear();
    const auto text = m_source();
    if (!text) return 0;
    for (const auto& c : platform::ParseNetDev(*text)) {
        m_names.push_back(c.name);
        m_lastValues.push_back(0);
    }
    return 1;
}

double CNetTraffic::GetTraffic(int index) {
    if (index < 0 || index >= InterfaceCount()) return 0;
    const std::string& name = m_names[static_cast<std::size_t>(index)];
    const auto text = m_source();
    if (!text) return 0;
    double result = 0;
    for (const auto& c : platform::ParseNetDev(*text)) {
        const std::uint64_t value = CounterOf(c.received, c.sent);
        const auto it = std::find(m_names.begin(), m_names.end(), c.name);
        // Every listed interface's stored total is refreshed on each read, not only the sampled
        // one's, so GetInterfaceTotalTraffic can answer from memory.
        if (it != m_names.end()) m_lastValues[static_cast<std::size_t>(it - m_names.begin())] = value;
        if (c.name != name) continue;
        // Each direction wraps or resets on its own; the total is their sum.
        if (index == m_current) {
            const std::uint64_t rx = CounterDelta(m_lastReceived, c.received);
            const std::uint64_t tx = CounterDelta(m_lastSent, c.sent);
            result = static_cast<double>(CounterOf(rx, tx));
        } else {
            // A newly chosen interface gives no delta: it only becomes current, and the counters
            // stored below are the baseline for the next call.
            m_current = index;
        }
        m_lastReceived = c.received;
        m_lastSent = c.sent;
    }
    return result;
}

int CNetTraffic::GetNetworkInterfaceName(std::string* name, int index) const {
    if (index < 0 || index >= InterfaceCount()) return 0;
    *name = m_names[static_cast<std::size_t>(index)];
    return 1;
}

double CNetTraffic::GetInterfaceTotalTraffic(int index) const {
    if (index < 0 || index >= InterfaceCount()) return 0;
    const std::uint64_t stored = m_lastValues[static_cast<std::size_t>(index)];
    if (stored != 0) return static_cast<double>(stored);
    // Not sampled yet: a fresh look, leaving the sampling state alone.
    const auto text = m_source();
    if (!text) return 0;
    for (const auto& c : platform::ParseNetDev(*text))
        if (c.name == m_names[static_cast<std::size_t>(index)]) return static_cast<double>(CounterOf(c.received, c.sent));
    return 0;
}

void CNetTraffic::SetTrafficType(int counter) {
    // Any value other than received or sent means total. Clearing m_current and the baselines
    // makes the next GetTraffic a baseline call that returns 0.
    m_counter = (counter == kCounterReceived || counter == kCounterSent) ? counter : kCounterTotal;
    m_current = -1;
    m_lastReceived = m_lastSent = 0;
    std::fill(m_lastValues.begin(), m_lastValues.end(), 0);
}

void TrafficHistory::Resize(int columns) {
    // Keeps columns + 1 slots, all invalid; a negative column count still gives one slot.
    m_samples.assign(static_cast<std::size_t>(std::max(columns, 0) + 1), Sample{});
    m_maximum = 0;
    m_gridOffset = 0;
}

void TrafficHistory::Clear() { Resize(static_cast<int>(m_samples.size()) - 1); }

void TrafficHistory::Add(double value) {
    if (value < 0) value = 0;
    if (!m_samples.empty()) {
        // Slots shift left and the newest enters at the back, so the window stays in time order
        // with the oldest first.
        std::rotate(m_samples.begin(), m_samples.begin() + 1, m_samples.end());
        m_samples.back() = {value, true};
    }
    // Local scaling rescans the window, so the maximum drops once a peak scrolls out. Global
    // scaling keeps the largest value seen since the last Resize or Clear.
    if (m_scaling == Scaling::Local) {
        m_maximum = 0;
        for (const Sample& s : m_samples)
            if (s.valid) m_maximum = std::max(m_maximum, s.value);
    } else {
        m_maximum = std::max(m_maximum, value);
    }
    // The offset cycles through 0..kTrafficGridStep-1, so the grid scrolls in step with the bars.
    m_gridOffset = (m_gridOffset + 1) % kTrafficGridStep;
}

void TrafficHistory::ToggleScaling() {
    m_scaling = m_scaling == Scaling::Local ? Scaling::Global : Scaling::Local;
}

namespace {
using platform::FormatNumbers;
}  // namespace

std::string TrafficHistory::CurrentText() const { return FormatNumbers("%.1f KB/sec", current() / 1024.0); }
std::string TrafficHistory::MaximumText() const { return FormatNumbers("%.1f KB/sec", m_maximum / 1024.0); }
std::string TrafficHistory::BothText() const {
    return FormatNumbers("%.1f / %.1f KB/sec", current() / 1024.0, m_maximum / 1024.0);
}
std::string TrafficHistory::ValueText() const { return FormatNumbers("%8.1f", current() / 1024.0); }

}  // namespace transfer
