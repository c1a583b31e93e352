#pragma once
// The product-group structures as the parent nodes of a tree view.

#include "kivo/productgroups/ClsProdukteGruppenStruktur.h"

class QTreeWidget;

// Clears the tree and adds one top-level node per structure in list order: its caption as the
// text and its number (a qintptr under Qt::UserRole of column 0) as the node's data.
void FillTreeNodes(const cProdukteGruppenStrukturListe& structures, QTreeWidget& nodes);
