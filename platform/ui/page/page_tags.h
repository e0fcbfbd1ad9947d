#pragma once

#include <QStringView>
#include <QtGlobal>

namespace ui {

// The elements of a page that bounding it tells apart; any other is Unknown and kept as the layout
// reads it, by its own name.
enum class PageTag : quint8 {
    Unknown,
    A,
    Address,
    Area,
    Article,
    Aside,
    B,
    Base,
    Blockquote,
    Body,
    Br,
    Caption,
    Center,
    Col,
    Colgroup,
    Dd,
    Dir,
    Div,
    Dl,
    Dt,
    Embed,
    Fieldset,
    Figure,
    Font,
    Footer,
    Form,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Head,
    Header,
    Hr,
    Html,
    Img,
    Input,
    Li,
    Link,
    Main,
    Menu,
    Meta,
    Nav,
    Ol,
    P,
    Param,
    Pre,
    Script,
    Section,
    Source,
    Span,
    Style,
    Table,
    Tbody,
    Td,
    Tfoot,
    Th,
    Thead,
    Title,
    Tr,
    Track,
    Ul,
    Wbr,
    Count
};

// What an element is to the bounds: the nestings bounded apart, and the elements that hold a row of
// cells or a list's items.
enum class PageTagKind : quint8 { Other, Table, TablePart, Cell, List, ListItem };

struct PageTagInfo {
    QStringView name;
    PageTagKind kind = PageTagKind::Other;
    bool isVoid = false;        // never holds anything: no end tag
    bool isBlock = false;       // starts a line of its own
    bool endsParagraph = false; // its start tag ends an open paragraph, as in a browser
    bool isDropped = false;     // shows nothing: links to other documents, settings, inputs, word breaks
};

// Looks a tag name up in any letter case, without allocating; a name it does not know is Unknown.
[[nodiscard]] PageTag pageTagNamed(QStringView name);
[[nodiscard]] const PageTagInfo& pageTagInfo(PageTag tag);

} // namespace ui
