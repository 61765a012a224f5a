        loadProductIdLookup();
        loadWarehouseCodeLookup();