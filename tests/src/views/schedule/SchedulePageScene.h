/*
 * Sets up the schedule page with a store and a toast, and takes the editor's place: each request
 * to open it is recorded with its finish callback and proposed item, so a test can inspect the
 * request and call finish itself. Tests may add items first, then call Open, act on the page and
 * let the clock run.
 */
#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "src/core/EventBus.h"
#include "src/core/GameInfo.h"
#include "src/models/ActivityData.h"
#include "src/schedule/KeltoFileSystem.h"
#include "src/views/pages/global/MessageView.h"
#include "src/views/schedule/SchedulePage.h"
#include "tests/src/schedule/StoreFixture.h"
#include "tests/src/views/ViewsScene.h"

namespace KeltoProject::Testing {

// The schedule page over a store of its own, with the toast, on a virtual clock. What the page
// asks the editor for is kept instead of opening one.
class SchedulePageScene : public ViewsScene {
  public:
    using Finish = std::function<void(Models::ActivityPtr)>;
    // Either part may be empty: finish when the event came without data, activity when it carried
    // fewer than two values.
    struct EditorRequest {
        Finish finish;
        Models::ActivityPtr activity;
    };

    explicit SchedulePageScene(engine::DateTime now) : ViewsScene(now) {
        Controllers::ConfigureTestKeys();
        store = &Scene().Add<Controllers::KeltoFileSystem>();
        page = &Scene().Add<UiViews::Schedule::SchedulePage>(Root());
        toast = &Scene().Add<MessageView>(Root());
        Commons::EventBus::RegisterWithData(
            Commons::EventSet::OpenAddSchedule, [this](const Commons::EventData& data) {
                EditorRequest request;
                // any_cast throws unless the held type is exactly the one asked for, so the sender
                // must pack a Finish and not a bare lambda.
                if (!data.empty()) request.finish = std::any_cast<Finish>(data[0]);
                if (data.size() > 1) request.activity = std::any_cast<Models::ActivityPtr>(data[1]);
                editor.push_back(request);
            });
    }
    ~SchedulePageScene() {
        // The scene goes first, while the members below still exist and before the shared GameInfo
        // is reset; left to the base class it would outlast both.
        scene.reset();
        GameInfo::Reset();
    }

    // Starts the scene, opens the page and lets the cards fill.
    void Open() {
        Scene().Start();
        page->Init();
        page->Display(true);
        Run(0.3);
    }

    Models::ActivityPtr Add(const std::string& name, engine::DateTime due,
                            Models::RepeatStatus repeat = Models::RepeatStatus::NoRepeat) {
        // The object handed to the store is also the one returned, so a test can pass it on to
        // finish.
        auto act = Controllers::NewItem(name, due, repeat);
        store->AddActiviy(act);
        return act;
    }

    std::string Title() const { return page->DateTitle->Get<engine::ui::Text>()->Value(); }
    std::string ToastText() const { return toast->Content->Value(); }

    Controllers::KeltoFileSystem* store = nullptr;
    UiViews::Schedule::SchedulePage* page = nullptr;
    MessageView* toast = nullptr;
    std::vector<EditorRequest> editor;
};

// The pixels where two drawn frames of the same size differ, and the first of them ("x,y").
inline std::pair<int, std::string> FrameDifferences(const engine::Renderer& a,
                                                    const engine::Renderer& b) {
    int count = 0;
    std::string first;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            // Counted in a's width and used for both frames, hence the equal sizes: x 3, y 2 at
            // width 1080 is 2 * 1080 + 3 = 2163.
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(a.Width()) + static_cast<size_t>(x);
            if (a.Frame().Pixels()[i] == b.Frame().Pixels()[i]) continue;
            // True just for the first difference, so the topmost row wins, then the leftmost
            // pixel.
            if (count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {count, first};
}

inline engine::DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return engine::DateTime(y, mo, d, h, mi, s, engine::DateTimeKind::Local);
}

}  // namespace KeltoProject::Testing
