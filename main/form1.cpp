#include "form1.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "answer.h"
#include "cell_tip.h"
#include "count.h"
#include "fault.h"
#include "fault_box.h"
#include "number_format.h"
#include "result_mail.h"
#include "run.h"
#include "setup.h"
#include "sheet.h"
#include "tank_global.h"
#include "thread_policy.h"
#include "window_fonts.h"

TForm1* Form1 = nullptr;

namespace {

// The system's button face, the same colour as the picture's background before a set-up.
QPalette ButtonFacePalette(QPalette palette) {
  const QColor face = QColor::fromRgb(tank::ToArgb32(tank::kPanelBackground));
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::Button, face);
  return palette;
}

// The core's default sheet as the memo's text, one line to a line.
QString DefaultSheetText() {
  QStringList lines;
  for (const std::string& line : tank::DefaultSheet()) lines << QString::fromStdString(line);
  return lines.join(QLatin1Char('\n'));
}

// A label sizes itself to its text.
void SetLabelText(QLabel* label, const std::string& text) {
  label->setText(QString::fromStdString(text));
  label->adjustSize();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  ui.m_VanaSource->setPlainText(DefaultSheetText());
  setPalette(ButtonFacePalette(palette()));
  // The pages in button face too (the style would lighten them), so that the picture's empty
  // area matches the page around it.
  for (int page = 0; page < ui.tab->count(); ++page)
    ui.tab->widget(page)->setAutoFillBackground(true);
  ApplyDesignedFonts(*this);
  FitLabelsToText(*this);
  ui.pb_vana->SetTipSource([this](QPoint pixel) { return CellTip(pixel); });
  ui.pb_vana->ShowSurface(Surface());

  connect(ui.cb_Reset, &QPushButton::clicked, this, [this] {
    lastStep_ = {TTankStep::kSetUp, false, 0};  // the picture's tooltip speaks from now on
    FollowTank({TTankStep::kSetUp, !RunHandler(&TForm1::cb_ResetClick), 0});
  });
  connect(ui.cb_Continue, &QPushButton::clicked, this, [this] {
    const std::int32_t count = tank::TextToCount(ui.e_IterCount->text().toStdString());
    const bool done = RunHandler(&TForm1::cb_ContinueClick, &TForm1::EnableRunButtons);
    FollowTank({TTankStep::kRun, !done, count});
  });
  connect(ui.cd_Evalute, &QPushButton::clicked, this,
          [this] { RunHandler(&TForm1::cd_EvaluteClick); });
  connect(ui.cb_end, &QPushButton::clicked, this, &TForm1::cb_endClick);
  AddKeyboardMends();
  AddSheetMarks();
  AddCopyAnswer();
  AddLargeView();
  DescribePicture();
  AddMailboxNote();
}

void TForm1::cb_ResetClick() {
  tank::ClearGrid(Tank(), Surface());
  tank::ApplySheet(Tank(), SheetLines());
  tank::SetUpFromParameters(Tank(), Surface());
  ui.pb_vana->ShowSurface(Surface());
  ui.cb_Continue->setEnabled(true);
}

void TForm1::cb_ContinueClick() {
  DisableRunButtons();
  const std::int32_t N = tank::TextToCount(ui.e_IterCount->text().toStdString());
  const tank::TRelaxSettings relax(tank::TKernel::Fast, {.threadBudget = policy::IdleCpus()});
  const std::int32_t maxDelta = tank::RunRelaxation(
      Tank(), Surface(), N, [this](int position) { ShowProgress(position); }, relax);
  ui.pb_vana->ShowSurface(Surface());
  SetLabelText(ui.l_IterCount, tank::IterCountText(Tank().IterTotal));
  SetLabelText(ui.l_MaxDelta, tank::MaxDeltaText(maxDelta));
  EnableRunButtons();
}

void TForm1::cd_EvaluteClick() {
  ui.email->clear();
  message::TMailInput input;
  const std::string userId = ui.e_userid->text().toStdString();
  const std::string password = ui.e_password->text().toStdString();
  input.mailbox = mailbox_;
  input.userId = userId;
  input.password = password;
  input.separator = message::DecimalSeparator();
  ComposeAnswer(FrontPageOfName(ui.tab->currentWidget()->objectName().toStdString()), Tank(), input,
                [this](const std::string& line) { AddMailLine(line); });
  ui.tab->setCurrentWidget(ui.TabSheet1);
}

void TForm1::cb_endClick() {
  close();
}

bool TForm1::RunHandler(THandler handler, THandler afterFault) {
  try {
    (this->*handler)();
    return true;
  } catch (const tank::TFault& fault) {
    ui.pb_vana->ShowSurface(Surface());  // what the core drew up to the fault
    ShowFaultBox(this, fault.what());
    if (afterFault != nullptr) (this->*afterFault)();
    return false;
  }
}

void TForm1::DisableRunButtons() {
  focusBeforeRun_ = QApplication::focusWidget();
  ui.cb_Continue->setEnabled(false);
  ui.cb_Reset->setEnabled(false);
}

void TForm1::EnableRunButtons() {
  ui.cb_Continue->setEnabled(true);
  ui.cb_Reset->setEnabled(true);
  if (focusBeforeRun_ != nullptr) focusBeforeRun_->setFocus(Qt::OtherFocusReason);
}

// Painted at once: the run does not return to the event loop until it ends.
void TForm1::ShowProgress(int position) {
  ui.bp_state->setValue(position);
  ui.bp_state->repaint();
}

void TForm1::AddMailLine(const std::string& line) {
  ui.email->appendPlainText(QString::fromStdString(line));
}

std::vector<std::string> TForm1::SheetLines() const {
  const QStringList text = ui.m_VanaSource->toPlainText().split(QLatin1Char('\n'));
  std::vector<std::string> lines(static_cast<std::size_t>(text.size()));
  std::ranges::transform(text, lines.begin(),
                         [](const QString& line) { return line.toStdString(); });
  return lines;
}

QString TForm1::CellTip(QPoint pixel) const {
  // Before the first set-up the picture is empty and the grid holds nothing of the user's.
  if (lastStep_.kind == TTankStep::kNone) return {};
  if (!tank::OnGrid(pixel.x()) || !tank::OnGrid(pixel.y())) return {};
  return QString::fromStdString(
      CellTipText(Tank(), pixel.x(), pixel.y(), message::DecimalSeparator()));
}
