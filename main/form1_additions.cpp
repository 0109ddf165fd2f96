// TForm1's additions beside the designed controls: none moves, renames or replaces one of them.
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <numeric>

#include "form1.h"
#include "key_filter.h"
#include "large_view.h"
#include "mail_copy.h"
#include "mailbox_note.h"
#include "result_mail.h"
#include "sheet_highlighter.h"
#include "sheet_line_cut.h"
#include "tank_global.h"
#include "view_marks.h"
#include "view_place.h"

namespace {

constexpr int kMailboxNoteWidth = 220;
constexpr int kMailboxNoteMargin = 8;
constexpr int kLinesAboveNote = 4;  // the third line and one line's gap

}  // namespace

void TForm1::AddKeyboardMends() {
  auto* altFilter = new TAltKeyFilter(this);
  for (QWidget* field :
       std::initializer_list<QWidget*>{ui.m_VanaSource, ui.e_IterCount, ui.e_userid, ui.e_password,
                                       ui.email, ui.Edit1, ui.Edit2, ui.Edit3}) {
    altFilter->Guard(field);
  }
  auto* returnPresses = new TReturnPressesButton(this);
  for (QPushButton* button : findChildren<QPushButton*>()) returnPresses->Guard(button);
}

void TForm1::AddSheetMarks() {
  new TSheetLineCut(ui.m_VanaSource);      // first, so that the marks read the cut lines
  new TSheetHighlighter(ui.m_VanaSource);  // owned by the sheet's document
}

void TForm1::AddCopyAnswer() {
  ::AddCopyAnswer(*ui.email);
}

void TForm1::AddLargeView() {
  auto* open = new QAction(QStringLiteral("Open large view\u2026"), ui.pb_vana);
  open->setObjectName(QStringLiteral("openLargeView"));
  ui.pb_vana->addAction(open);  // after "Save picture…"
  connect(open, &QAction::triggered, this, &TForm1::OpenLargeView);
}

void TForm1::OpenLargeView() {
  if (largeView_ == nullptr) {
    largeView_ = new TLargeView(Tank(), Surface(), this);
    largeView_->Follow(lastStep_);
    PlaceLargeView();
  }
  largeView_->show();
  largeView_->raise();
  largeView_->activateWindow();
}

// Beside the main window at the largest scale that fits there (view_place.h). The view's frame is
// not known before it is shown: the main window's stands in for it.
void TForm1::PlaceLargeView() {
  const QRect frame = frameGeometry();
  const QRect inner = geometry();
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
  std::vector<QSize> sizes;
  for (int scale = largeView_->StartScale(); scale >= 1; --scale)
    sizes.push_back(largeView_->SizeForScale(scale).grownBy(margins));
  const std::initializer_list<const QPushButton*> row{ui.cd_Evalute, ui.cb_end, ui.cb_help};
  const QRect buttons =
      std::accumulate(row.begin(), row.end(), QRect(), [](QRect sum, const QPushButton* button) {
        return sum | QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
      });
  const TViewPlace place = PlaceBeside(frame, buttons, screen()->availableGeometry(), sizes);
  largeView_->resize(largeView_->SizeForScale(largeView_->StartScale() - place.size));
  largeView_->move(place.topLeft);
}

void TForm1::FollowTank(const TTankStep& step) {
  lastStep_ = step;
  DescribePicture();
  if (largeView_ != nullptr) largeView_->Follow(step);
}

void TForm1::DescribePicture() {
  ui.pb_vana->setAccessibleDescription(QString::fromStdString(ViewStatusText(Tank(), lastStep_)));
}

// Inside the memo, at its right edge below the answer's third line (the one long line): the
// memo needs its whole size for the 18 lines, and the other lines are short. The memo keeps its
// place and size; clicks go through the note to the memo.
void TForm1::AddMailboxNote() {
  QWidget* memoView = ui.email->viewport();
  mailboxNote_ = new QLabel(memoView);
  mailboxNote_->setObjectName(QStringLiteral("mailbox_note"));
  mailboxNote_->setWordWrap(true);
  mailboxNote_->setTextFormat(Qt::PlainText);  // words, never markup
  mailboxNote_->setFixedWidth(kMailboxNoteWidth);
  mailboxNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* place = new QGridLayout(memoView);
  place->setContentsMargins(0, kLinesAboveNote * ui.email->fontMetrics().lineSpacing(),
                            kMailboxNoteMargin, 0);
  place->addWidget(mailboxNote_, 0, 0, Qt::AlignRight | Qt::AlignTop);
  SetMailbox(std::string(message::ServiceMailbox()));
}

void TForm1::SetMailbox(const std::string& mailbox) {
  mailbox_ = mailbox;
  const std::string_view note = MailboxNote(mailbox_);
  mailboxNote_->setText(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
  mailboxNote_->setVisible(!note.empty());
}
