#pragma once
// Opens outside web addresses, per world. Every request is logged ("Open URL:
// <url>") and kept in `opened`; the front end installs a handler that hands
// it to the desktop's URL handler. Without a handler (headless runs, tests)
// nothing is opened: the request is only logged and raised on `onOpen`, so
// the runner can print it. Only http and https addresses are opened; anything
// else is logged as refused.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

class UrlOpener : public WorldService {
public:
    using Handler = std::function<void(const std::string& url)>;

    explicit UrlOpener(World& /*world*/) {}

    /// Opens `url`; false (logged as refused, nothing recorded) when it does not start
    /// with "http://" or "https://" or holds a space or a control character.
    bool OpenURL(const std::string& url);
    /// The desktop's way of opening; an empty handler opens nothing.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

    /// Every address asked for, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    /// Raised with each accepted address.
    Event<const std::string&> onOpen;

    /// `base` + "?" + key=value pairs joined by "&", keys and values percent-encoded
    /// (unreserved characters kept; everything else as %XX). A `base` that has a
    /// query already gets the pairs after an "&"; no pairs give `base` unchanged.
    static std::string WithQuery(std::string_view base,
                                 const std::vector<std::pair<std::string, std::string>>& query);
    static std::string PercentEncode(std::string_view text);

private:
    Handler handler_;
    std::vector<std::string> opened_;
};
