#pragma once

#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/SingleInstance.h"
#include "engine/ui/NodeRef.h"

namespace engine::ui {
class CanvasGroup;
class Node;
class Text;
}  // namespace engine::ui

namespace KeltoProject {

// The toast: one short message line over everything. The last call wins: a new message replaces
// the one on screen at once instead of queueing behind it.
class MessageView : public engine::Component, public engine::SingleInstance<MessageView> {
  public:
    static constexpr float PaddingWidth = 150;
    static constexpr float PaddingHeight = 60;

    // Builds the toast's nodes ("MessageView/Content") under parent, hidden.
    explicit MessageView(engine::ui::Node& parent);
    ~MessageView() override;

    // Shows msg for sec seconds; an empty msg is ignored.
    void ShowMsg(const std::string& msg, float sec);
    void Open(const std::string& text, float duration);
    void Close(float duration);

    engine::ui::Node& Root() const;
    // While `node` is visible the toast does not cover it: it rises above it. Until let go.
    void KeepClearOf(engine::ui::Node& node);
    void LetGo(const engine::ui::Node& node);

    engine::ui::Text* Content = nullptr;
    engine::ui::CanvasGroup* Canvas = nullptr;
    // The last toast routine started; kept after it ends.
    engine::RoutineHandle ShowMsgFunc;

  private:
    engine::Routine ShowFor(std::string msg, float sec);
    void Build(engine::ui::Node& parent);
    void Place();

    engine::ui::NodeRef _root;
    std::vector<engine::ui::NodeRef> _keepClear;
};

}  // namespace KeltoProject
