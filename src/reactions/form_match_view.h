// The matcher's view drawn on the window: progress and counters in the status bar, titles in
// the main list.
#pragma once

#include "match/match_view.h"
#include "ui/form.h"

namespace murvane {

class FormMatchView : public MatchView {
  public:
    explicit FormMatchView(Form& form) : form_(form) {}

    void ShowProgress(const Text& progressText, std::int32_t filesSeen) override;
    void ShowDuplicateCount(std::int32_t duplicates) override;
    int AppendTitleRow(const Text& title, const Text& artist) override;
    void ShowGroupSize(int row, long long files) override;

  private:
    Form& form_;
};

}  // namespace murvane
