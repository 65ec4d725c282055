/*
 * Shows HTML in a QTextBrowser, either from a local file or from a string. Both ways replace the
 * whole page and set location_, which keeps the requested path even when loading fails.
 */
#include "platform/vcl/HtmlView.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "platform/vcl/VclPrivate.h"

using vcl::Q;
using vcl::S;

namespace {

QTextBrowser* MakeBrowser() {
  vcl::EnsureApplication();
  auto* b = new QTextBrowser();
  b->setOpenLinks(true);
  b->setOpenExternalLinks(false);
  b->resize(320, 240);
  return b;
}

// Escaping makes a path with "<" or "&" appear as typed instead of being read as markup.
QString Escaped(const std::string& s) { return Q(s).toHtmlEscaped(); }

}  // namespace

THtmlView::THtmlView(TWinControl* parent, const std::string& name)
    : TWinControl(parent, parent, MakeBrowser(), name) {
  // The browser is a scroll area whose mouse events arrive at its viewport, so that is registered
  // too.
  AddEventWidget(static_cast<QTextBrowser*>(Widget())->viewport());
}

bool THtmlView::Navigate(const std::string& path) {
  auto* b = static_cast<QTextBrowser*>(Widget());
  location_ = path;
  QFileInfo info(Q(path));
  if (path.empty() || !info.isFile() || !info.isReadable()) {
    // The source is reset before the text is set, so the note has no earlier page as its base.
    b->setSource(QUrl());
    b->setHtml("<h3>无法显示此页 / This page cannot be displayed</h3><p>" + Escaped(path) + "</p>");
    return false;
  }
  b->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  return true;
}

void THtmlView::SetHtml(const std::string& html) {
  auto* b = static_cast<QTextBrowser*>(Widget());
  location_.clear();
  b->setSource(QUrl());
  b->setHtml(Q(html));
}

std::string THtmlView::PlainText() const {
  return S(static_cast<QTextBrowser*>(Widget())->toPlainText());
}
