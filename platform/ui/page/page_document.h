#pragma once

#include <QByteArray>
#include <QFont>
#include <QUrl>
#include <memory>
#include <stop_token>

class QTextDocument;

namespace ui {

// The document a page of the service is laid out from: its HTML decoded, bounded (BoundedPage) and
// parsed, and adjusted for the layout. Building a long page takes milliseconds, so it is built off the
// main thread and taken over by the browser once built; the bounds keep any page's build short, since
// a page's parsing cannot be stopped and a newer page waits for it. The document loads no resources:
// stylesheets and backgrounds are not followed, and pictures come through PagePictures.
class PageDocument {
public:
    // The page's document, or nothing once `stop` is requested: a page that a newer one replaced is
    // left where it is.
    [[nodiscard]] static std::unique_ptr<QTextDocument> build(const QByteArray& body, const QUrl& base,
                                                              const QFont& font, const std::stop_token& stop);
    // Once the blocks of a built `page` from position `from` to `to` are laid out: where the layout put a
    // picture at the start of a line, since it did not fit on the line before, that line ends for good
    // before it. The layout gives a line the height of a picture that went on to the next, which would
    // leave the text before it in a band as tall as the picture. The line ends put in before, for
    // sizes that pictures had then, are taken out first. Positions in the page stay where they were.
    static void endLinesBeforeWrappedPictures(QTextDocument* page, int from, int to);
};

} // namespace ui
