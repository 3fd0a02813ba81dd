// How the report lists cope with many rows: filling, scrolling, selecting and reading back, and
// opening one very large group in the detail list.
// Run by hand (see bench/README.md); it is no pass/fail test.
#pragma once

#include <QObject>

class QtListBenchmark : public QObject {
    Q_OBJECT

  private slots:
    void fillAHundredThousandRows();
    void scrollThroughAHundredThousandRows();
    void selectAllAndReadTheSelection();
    void openAGroupOfTwentyThousandFiles();
};
