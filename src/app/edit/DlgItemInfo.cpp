#include "app/edit/DlgItemInfo.h"

#include "platform/richview/model/RVData.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void AddTableLines(QStringList &lines, const TLouisTableInfo &table, int printPageNo)
{
    if (!table.FileName.isEmpty()) {
        lines.append(QStringLiteral("Louis Table: %1, Begin symbol: %2, End symbol: %3")
                         .arg(table.FileName, table.BeginSymbol, table.EndSymbol));
    }
    if (printPageNo > 0) {
        lines.append(QStringLiteral("Print page no: %1").arg(printPageNo));
    }
}

} // namespace

QStringList ItemInfoLines(const TRVData &data, int itemNo)
{
    QStringList lines;
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return lines;
    }
    const int style = data.GetItemStyle(itemNo);
    lines.append(QStringLiteral("ItemNo: %1").arg(itemNo));
    lines.append(QStringLiteral("Item break: %1").arg(TrueFalse(data.IsFromNewLine(itemNo))));
    lines.append(QStringLiteral("ItemStyle: %1").arg(style));
    lines.append(QStringLiteral("Para style no: %1").arg(data.GetItemPara(itemNo)));
    const QString tag = data.GetItemTag(itemNo);
    if (!tag.isEmpty()) {
        lines.append(QStringLiteral("Tag: %1").arg(tag));
    }
    if (const auto checkpoint = data.GetItemCheckpoint(itemNo)) {
        lines.append(QStringLiteral("Checkpoint name: %1").arg(checkpoint->Name));
        lines.append(QStringLiteral("Checkpoint tag: %1").arg(checkpoint->Tag));
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    if (const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
        AddTableLines(lines, text->LouisTable, text->PrintPageNo);
        if (!text->NewTag.isEmpty()) {
            lines.append(tag.startsWith(QLatin1String("#tvbToc"))
                             ? QStringLiteral("Newtag (toc level): %1").arg(text->NewTag)
                             : QStringLiteral("Newtag: %1").arg(text->NewTag));
        }
    } else if (const auto *music = dynamic_cast<const TTVBMusicItemInfo *>(item.get())) {
        AddTableLines(lines, music->LouisTable, music->PrintPageNo);
    } else if (const auto *field = dynamic_cast<const TTVBPageNumberItemInfo *>(item.get())) {
        AddTableLines(lines, field->LouisTable, field->PrintPageNo);
    } else if (const auto *graphic = dynamic_cast<const TTVBGraphicItemInfo *>(item.get())) {
        lines.append(QStringLiteral("Graphic res: %1").arg(graphic->GraphicRes));
    }
    const QString itemText = data.GetItemText(itemNo);
    if (!itemText.isEmpty()) {
        lines.append(QStringLiteral("Text: %1").arg(itemText));
    }
    if (const auto *field = dynamic_cast<const TRVPageNumberItemInfo *>(item.get())) {
        const QString shown = field->GetTextForPrinting(1, 1);
        if (!shown.isEmpty()) {
            lines.append(QStringLiteral("Text: %1").arg(shown));
        }
    }
    return lines;
}

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Item info"));
    txtInfo = new QPlainTextEdit(this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    txtInfo->setAccessibleName(windowTitle());
    txtInfo->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtInfo);
    resize(360, 420);
}

void TfrmInfo::SetEditor(TSRichViewEdit *editor)
{
    fEditor = editor;
}

void TfrmInfo::ShowCurrentItemInfo()
{
    txtInfo->clear();
    if (!fEditor) {
        return;
    }
    TRVInnerEditor *top = fEditor->TopLevelEditor();
    if (!top) {
        return;
    }
    txtInfo->setPlainText(ItemInfoLines(top->Data(), top->CurItemNo()).join(QLatin1Char('\n')));
}

void TfrmInfo::AddSpokenText(const QString &text)
{
    txtInfo->appendPlainText(text);
}

QString TfrmInfo::Text() const
{
    return txtInfo->toPlainText();
}

bool TfrmInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtInfo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        ShowCurrentItemInfo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
