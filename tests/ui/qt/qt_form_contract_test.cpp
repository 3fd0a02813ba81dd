// The Form's contract met by the real window (the headless form meets it in murvane_tests).
#include <QAbstractItemView>
#include <QApplication>

#include "ui/form_contract.h"
#include "ui/qt/qt_form.h"

namespace murvane::testing {
namespace {

// Supplies a real QtForm to the shared FormContract suite, which calls FormUnderTest and
// SelectRows on it.
class QtFormHarness : public FormHarness {
  public:
    Form& FormUnderTest() override { return form_; }

    // Selects whole rows in a single ClearAndSelect, replacing any earlier selection. Rows outside
    // the model give invalid indices and are skipped, so {0, 99} on a one-row list selects row 0
    // alone.
    void SelectRows(Control list, const std::vector<int>& rows) override {
        auto* view = qobject_cast<QAbstractItemView*>(form_.Widget(list));
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex cell = view->model()->index(row, 0);
            if (cell.isValid()) selection.select(cell, cell);
        }
        view->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

  private:
    QtForm form_;
};

std::unique_ptr<FormHarness> MakeQtForm() {
    return std::make_unique<QtFormHarness>();
}

INSTANTIATE_TEST_SUITE_P(Qt, FormContract, ::testing::Values(&MakeQtForm));

}  // namespace
}  // namespace murvane::testing

int main(int argc, char** argv) {
    // The QApplication must exist before any test builds a QtForm's widgets.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
