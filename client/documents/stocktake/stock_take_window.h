#pragma once
// Makes "貨品盤點" of the branch report window open the stock take of the
// warehouse chosen there.
void registerStockTakeWindow();
