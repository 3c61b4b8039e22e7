#pragma once

#include <functional>
#include <string>
#include <vector>

namespace KeltoProject {

// The app's deep links: the one it was launched with, and those that arrive while it runs
// (a second `kelto --deeplink URL` hands them over through the data directory's socket).
class DeepLinks {
public:
    static const std::string& LaunchUrl() { return _launchUrl; }
    static void SetLaunchUrl(std::string url) { _launchUrl = std::move(url); }

    static void Subscribe(std::function<void(const std::string&)> onLink) {
        _subscribers.push_back(std::move(onLink));
    }
    // Main thread only.
    static void Deliver(const std::string& url) {
        for (const auto& subscriber : _subscribers) subscriber(url);
    }
    // A fresh start in tests.
    static void Reset() {
        _launchUrl.clear();
        _subscribers.clear();
    }

private:
    static inline std::string _launchUrl;
    static inline std::vector<std::function<void(const std::string&)>> _subscribers;
};

}  // namespace KeltoProject
