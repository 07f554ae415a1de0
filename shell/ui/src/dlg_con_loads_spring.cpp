/*
 * Two option-table dialogs that differ only in what they pass to TOptionTableDialog: the window
 * caption, the check box text, the button text and the name of the project option. The & in each
 * text marks its keyboard mnemonic.
 */
#include "korvex/ui/dlg_con_loads.h"
#include "korvex/ui/dlg_spring.h"

namespace korvex::ui {

TDlgConLoads::TDlgConLoads(WindowHost& host, QWidget* parent)
    : TOptionTableDialog(host, parent, QStringLiteral("Concentrated Loads"),
                         QStringLiteral("&Apply Concentrated Loads"),
                         QStringLiteral("Edit Concentrated &Loads"), "ApplyConcentratedLoads") {}

TDlgSpring::TDlgSpring(WindowHost& host, QWidget* parent)
    : TOptionTableDialog(host, parent, QStringLiteral("Lateral & Rotational Springs"),
                         QStringLiteral("&Lateral and Rotational Springs"),
                         QStringLiteral("Edit Spring S&tiffness"), "ApplyLateralSprings") {}

}  // namespace korvex::ui
