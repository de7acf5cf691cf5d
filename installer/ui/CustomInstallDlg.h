// The custom install dialog 138 "インストール設定": the destination (edit 1003, "参照" 1004), the
// install types as a check list (1007) with the selected type's description (1008) and size
// (1009), "全部にチェックを付ける" (1022), "全部のチェックをはずす" (1023), "初期状態に戻す" (1021),
// the total of the checked types (1029), "次へ" (OK) and "ｷｬﾝｾﾙ". A type of the minimal
// installation (insttype 0) cannot be unchecked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace inst {

class CCustomInstallDlg : public QDialog {
    Q_OBJECT
public:
    // destination: logical CP932 folder shown in the edit when the dialog opens.
    explicit CCustomInstallDlg(const std::string& destination, QWidget* parent = nullptr);

    // One row per install type, in type order, before the dialog is shown.
    void AddType(bool selected, const std::string& name, const std::string& comment, uint64_t size,
                 int32_t insttype);

    // After OK: the edit's text and each type's check state (false outside the rows).
    const std::string& GetDestination() const { return m_destination; }
    // The destination as the player typed it (UTF-8, see PlayerPath.h), for the destination check.
    const std::string& GetTypedDestination() const { return m_typed; }
    bool IsTypeChecked(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    struct Row {
        bool selected;
        std::string name;
        std::string comment;
        uint64_t size;
        int32_t insttype;
    };

    void FillList();
    void OnRowChanged();
    void OnItemChanged(QListWidgetItem* item);
    void SetAllChecks(bool checked);
    void ResetToInitial();
    void UpdateTotal();

    std::vector<Row> m_rows;
    std::string m_initialDestination;
    std::string m_destination;
    std::string m_typed;
    bool m_filled = false;
    QLineEdit* m_edit;
    QListWidget* m_list;
    QLabel* m_comment;
    QLabel* m_size;
    QLabel* m_total;
};

}  // namespace inst
