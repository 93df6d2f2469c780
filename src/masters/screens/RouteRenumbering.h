#pragma once

class QWidget;
class ScreenServices;

// "順路再設定": asks the ranges in the dialog Jyunro_frm (districts of the current customer
// class) and renumbers the route numbers in one transaction, with the wait cursor. Nothing
// happens when the dialog is left with Esc. A store error is shown and changes nothing.
void RunRouteRenumbering(ScreenServices &services, QWidget *parent);
