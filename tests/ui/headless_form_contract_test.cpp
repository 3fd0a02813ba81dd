/*
 * Runs the FormContract suite against HeadlessForm: the harness owns a HeadlessForm, and selection
 * is made through the form's own SelectRows, since no user input drives a headless form.
 */
#include "ui/form_contract.h"
#include "ui/headless/headless_form.h"

namespace murvane::testing {
namespace {

class HeadlessFormHarness : public FormHarness {
  public:
    Form& FormUnderTest() override { return form_; }
    void SelectRows(Control list, const std::vector<int>& rows) override {
        form_.SelectRows(list, rows);
    }

  private:
    HeadlessForm form_;
};

std::unique_ptr<FormHarness> MakeHeadlessForm() {
    return std::make_unique<HeadlessFormHarness>();
}

INSTANTIATE_TEST_SUITE_P(Headless, FormContract, ::testing::Values(&MakeHeadlessForm));

}  // namespace
}  // namespace murvane::testing
