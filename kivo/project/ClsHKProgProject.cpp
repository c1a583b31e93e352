/*
 * Supplies the default unit price, asking the record anew on each call.
 */
#include "kivo/project/ClsHKProgProject.h"

#include "kivo/project/ClsHKProgProjectElement.h"

double cHKProgProject::UnitPriceOf(cHKProgProjectElement& record)
{
    return record.GetPrice();
}
