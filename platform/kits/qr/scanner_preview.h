#pragma once

#include <QImage>
#include <QWidget>

namespace kits {

// Shows the scanner's camera frames filling the view, cropping what overflows.
class ScannerPreview : public QWidget {
    Q_OBJECT
public:
    explicit ScannerPreview(QWidget* parent = nullptr);

    void showFrame(const QImage& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _frame;
};

} // namespace kits
