// Lookup data for detail field: product_id
var productIdLookupData = [];

function loadProductIdLookup(callback) {
    $.ajax({
        url: API_BASE_URL + '/products/lookup',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
        data: JSON.stringify({ select: ["product_id","product_name"] }),
        success: function(response) {
            if (response.success && response.data) {
                productIdLookupData = response.data;
            }
            if (typeof callback === 'function') callback();
        },
        error: function() {
            if (typeof callback === 'function') callback();
        }
    });
}

function buildProductIdOptions(selectedId) {
    var html = '<option value="">-- Select --</option>';
    productIdLookupData.forEach(function(item) {
        html += '<option value="' + escapeHtml(item.id) + '"' +
                (item.id === selectedId ? ' selected' : '') +
                '>' + escapeHtml(item.text) + '</option>';
    });
    return html;
}

// Lookup data for detail field: warehouse_code
var warehouseCodeLookupData = [];

function loadWarehouseCodeLookup(callback) {
    $.ajax({
        url: API_BASE_URL + '/warehouse-sites/lookup',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
        data: JSON.stringify({ select: ["warehouse_sites_id", "warehouse_sites_name"] }),
        success: function(response) {
            if (response.success && response.data) {
                warehouseCodeLookupData = response.data;
            }
            if (typeof callback === 'function') callback();
        },
        error: function() {
            if (typeof callback === 'function') callback();
        }
    });
}

function buildWarehouseCodeOptions(selectedId) {
    var html = '<option value="">-- Select --</option>';
    warehouseCodeLookupData.forEach(function(item) {
        html += '<option value="' + escapeHtml(item.id) + '"' +
                (item.id === selectedId ? ' selected' : '') +
                '>' + escapeHtml(item.text) + '</option>';
    });
    return html;
}

function initOrderItemsDynamicSelect2() {
        // Dynamic Select2 AJAX for: customer_ref
        $('.select-customer-ref').each(function() {
            if ($(this).hasClass('select2-hidden-accessible')) return;
            var $el = $(this);
            var idx = parseInt($el.data('index'));
            $el.select2({
                ajax: {
                    url: API_BASE_URL + '/customers/search',
                    type: 'GET',
                    headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'dynamic' }) : { 'x-request-mode': 'dynamic' },
                    delay: 300,
                    data: function(params) {
                        return { search: params.term || '' };
                    },
                    processResults: function(response) {
                        return {
                            results: (response.data || []).map(function(item) {
                                return { id: item.id, text: item.text };
                            })
                        };
                    },
                    cache: true
                },
                placeholder: '-- Select --',
                allowClear: true,
                width: '100%',
                minimumInputLength: 0,
                dropdownParent: $('#kt_items_drawer')
            }).on('change', function() {
                updateOrderItemsField(idx, 'customer_ref', $(this).val());
                var selectedText = $(this).find('option:selected').text();
                orderItemsItems[idx].customer_name = selectedText;
            });
        });
}

// ──── Detail State: Order Items & <Extras> ────
var orderItemsItems = [];
var orderItemsOriginalIds = [];

function renderOrderItemsTable() {
    var tbody = $('#order-items-body');
    tbody.empty();

    if (orderItemsItems.length === 0) {
        $('#order-items-empty').show();
        $('#order-items-footer').hide();
        return;
    }

    $('#order-items-empty').hide();
    $('#order-items-footer').show();

    orderItemsItems.forEach(function(item, index) {
        var row = '<tr>' +
                '<td class="text-center text-gray-500 fw-bold">' + escapeHtml(item.line_number) + '</td>' +
                '<td style="width:220px"><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'product_id\', this.value)">' + buildProductIdOptions(item.product_id) + '</select></td>' +
                '<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'warehouse_code\', this.value)">' + buildWarehouseCodeOptions(item.warehouse_code) + '</select></td>' +
                '<td><select class="form-select select-customer-ref" data-index="' + index + '">' + (item.customer_ref ? '<option value="' + escapeHtml(item.customer_ref) + '" selected>' + escapeHtml(item.customer_name || '') + '</option>' : '<option value="">-- Select --</option>') + '</select></td>' +
                '<td style="width:90px"><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'unit\', this.value)">' + '<option value="">-- Select --</option>' + '<option value="pcs"' + (String(item.unit) === 'pcs' ? ' selected' : '') + '>Pieces</option>' + '<option value="o&#x27;clock\\slot"' + (String(item.unit) === 'o\'clock\\slot' ? ' selected' : '') + '>Slot &lt;&quot;A&quot;&gt;</option>' + '<option value=""' + (String(item.unit) === '' ? ' selected' : '') + '>Dozen</option>' + '</select></td>' +
                '<td><select class="form-select" onchange="updateOrderItemsField(' + index + ', \'carrier\', this.value)">' + '<option value="">-- Select --</option>' + '<option value="dhl"' + (String(item.carrier) === 'dhl' ? ' selected' : '') + '>DHL</option>' + '</select></td>' +
                '<td style="width:100px"><input type="text" class="form-input text-end" value="' + escapeHtml(item.qty ? formatNumber(item.qty, 2) : '') + '" placeholder="0" inputmode="decimal" autocomplete="off" oninput="var p = this.value.split(DECIMAL_SEP).map(function(s) { return s.replace(/[^0-9]/g, \'\'); }); this.value = p.length > 1 ? p[0] + DECIMAL_SEP + p.slice(1).join(\'\').substring(0, 2) : p[0]; updateOrderItemsField(' + index + ', \'qty\', parseNumber(this.value))" onfocus="var num = parseNumber(this.value); if (num) this.value = num.toString().replace(\'.\', DECIMAL_SEP);" onblur="var num = parseNumber(this.value); this.value = num ? formatNumber(num, 2) : \'\';"></td>' +
                '<td><input type="text" class="form-input text-end" value="' + escapeHtml(item.unit_price ? formatCurrency(item.unit_price, 0) : '') + '" placeholder="0" inputmode="numeric" autocomplete="off" oninput="this.value = formatCurrency(this.value.replace(/[^0-9]/g, \'\'), 0); updateOrderItemsField(' + index + ', \'unit_price\', parseNumber(this.value))"></td>' +
                '<td class="cell-subtotal cell-calculated">' + escapeHtml(formatCurrency((parseFloat(item.subtotal) || 0), 2)) + '</td>' +
                '<td><input type="text" class="form-input" value="' + escapeHtml(item.note || '') + '" placeholder="Say &quot;hi&quot; &amp; &lt;wave&gt;" maxlength="100" style=\"text-transform:uppercase\" oninput=\"this.value=this.value.toUpperCase();\" onchange="updateOrderItemsField(' + index + ', \'note\', this.value)"></td>' +
                '<td><input type="text" class="form-input" value="' + escapeHtml(item.batch_code || '') + '" placeholder="" maxlength="20" oninput=\"this.value=this.value.replace(/\\b\\w/g, function(c){return c.toUpperCase();});\" onchange="updateOrderItemsField(' + index + ', \'batch_code\', this.value)"></td>' +
                '<td><input type="text" class="form-input" value="' + escapeHtml(item.is_gift || '') + '" placeholder="" onchange="updateOrderItemsField(' + index + ', \'is_gift\', this.value)"></td>' +
                '<td><button type="button" class="btn btn-sm btn-danger" onclick="removeOrderItemsRow(' + index + ')" title="Remove">X</button></td>' +
            '</tr>';
        tbody.append(row);
    });
    initOrderItemsDynamicSelect2();
}

function addOrderItemsRow() {
    var lineNumber = orderItemsItems.length + 1;
    orderItemsItems.push({
        item_id: null,
        line_number: lineNumber,
        product_id: '',
        warehouse_code: '',
        customer_ref: '',
        unit: 'pcs',
        carrier: '',
        qty: 0,
        unit_price: 0,
        subtotal: 0,
        note: '',
        batch_code: '',
        is_gift: true
    });
    renderOrderItemsTable();
    recalculateOrderItemsTotals();
}

function removeOrderItemsRow(index) {
    orderItemsItems.splice(index, 1);
    orderItemsItems.forEach(function(item, i) { item.line_number = i + 1; });
    renderOrderItemsTable();
    recalculateOrderItemsTotals();
}

function updateOrderItemsField(index, field, value) {
    if (index < 0 || index >= orderItemsItems.length) return;
    orderItemsItems[index][field] = value;
    if (field === 'qty' || field === 'unit_price') {
        var _a = parseFloat(orderItemsItems[index].qty) || 0;
        var _b = parseFloat(orderItemsItems[index].unit_price) || 0;
        orderItemsItems[index].subtotal = _a * _b;
        // Update calculated cell in DOM
        var $row = $('#order-items-body tr').eq(index);
        $row.find('.cell-subtotal').text(formatCurrency(orderItemsItems[index].subtotal, 2));
    }
    recalculateOrderItemsTotals();
}

function recalculateOrderItemsTotals() {
    var totalItems = orderItemsItems.length;
    var totalQty = 0;
    orderItemsItems.forEach(function(item) { totalQty += parseFloat(item.qty) || 0; });
    $('#order-items-summary-total-qty').text(formatNumber(totalQty, 2));
    var grandTotal = 0;
    orderItemsItems.forEach(function(item) { grandTotal += parseFloat(item.subtotal) || 0; });
    $('#order-items-summary-grand-total').text(formatCurrency(grandTotal, 2));
    $('#footer-grand-total').text(formatCurrency(grandTotal, 2));
    $('#order-items-summary-total-items').text(totalItems);
}

function collectOrderItemsItems(isEdit) {
    if (!isEdit) {
        // CREATE mode — flat array
        return orderItemsItems.map(function(item) {
            return {
            product_id: item.product_id || '',
            warehouse_code: item.warehouse_code || '',
            customer_ref: item.customer_ref || '',
            unit: item.unit || '',
            carrier: item.carrier || '',
            qty: parseFloat(item.qty) || 0,
            unit_price: parseFloat(item.unit_price) || 0,
            subtotal: parseFloat(item.subtotal) || 0,
            note: item.note || '',
            batch_code: item.batch_code || '',
            is_gift: item.is_gift || '',
            line_number: item.line_number
            };
        });
    }

    // UPDATE mode — split into update/insert/delete
    var updateItems = [];
    var insertItems = [];
    var currentIds = [];

    orderItemsItems.forEach(function(item) {
        var itemData = {
            product_id: item.product_id || '',
            warehouse_code: item.warehouse_code || '',
            customer_ref: item.customer_ref || '',
            unit: item.unit || '',
            carrier: item.carrier || '',
            qty: parseFloat(item.qty) || 0,
            unit_price: parseFloat(item.unit_price) || 0,
            subtotal: parseFloat(item.subtotal) || 0,
            note: item.note || '',
            batch_code: item.batch_code || '',
            is_gift: item.is_gift || '',
            line_number: item.line_number
        };
        if (item.item_id) {
            itemData.item_id = item.item_id;
            updateItems.push(itemData);
            currentIds.push(item.item_id);
        } else {
            insertItems.push(itemData);
        }
    });

    var deleteItems = orderItemsOriginalIds
        .filter(function(id) { return currentIds.indexOf(id) === -1; })
        .map(function(id) { return { item_id: id }; });

    return { update: updateItems, insert: insertItems, delete: deleteItems };
}

function loadOrderItemsItems(dataArray) {
    orderItemsItems = [];
    orderItemsOriginalIds = [];
    if (!dataArray || !Array.isArray(dataArray)) return;

    dataArray.forEach(function(item, i) {
        orderItemsItems.push({
            item_id: item.item_id || null,
            line_number: item.line_number || (i + 1),
            product_id: item.product_id || '',
            warehouse_code: item.warehouse_code || '',
            customer_ref: item.customer_ref || '',
            customer_name: item.customer_name || '',
            unit: item.unit || '',
            carrier: item.carrier || '',
            qty: parseFloat(item.qty) || 0,
            unit_price: parseFloat(item.unit_price) || 0,
            subtotal: parseFloat(item.subtotal) || 0,
            note: item.note || '',
            batch_code: item.batch_code || '',
            is_gift: item.is_gift || ''
        });
        if (item.item_id) {
            orderItemsOriginalIds.push(item.item_id);
        }
    });

    renderOrderItemsTable();
    recalculateOrderItemsTotals();
}

function validateOrderItemsItems() {
    if (orderItemsItems.length === 0) {
        showNotification('warning', 'Item Required', 'At least 1 order items & <extras> must be added.');
        return false;
    }

    var isValid = true;
    orderItemsItems.forEach(function(item, index) {
        if (!item.product_id) {
            showNotification('warning', 'Product Required', 'Row ' + (index + 1) + ': Please fill in Product.');
            isValid = false;
        }
        if (!item.qty || parseFloat(item.qty) <= 0) {
            showNotification('warning', 'Qty Required', 'Row ' + (index + 1) + ': Qty must be greater than 0.');
            isValid = false;
        }
        if (!item.unit_price || parseFloat(item.unit_price) <= 0) {
            showNotification('warning', 'Unit Price Required', 'Row ' + (index + 1) + ': Unit Price must be greater than 0.');
            isValid = false;
        }
        if (!item.note) {
            showNotification('warning', 'Buyer\'s note Required', 'Row ' + (index + 1) + ': Please fill in Buyer\'s note.');
            isValid = false;
        }
    });

    return isValid;
}

function clearOrderItemsItems() {
    orderItemsItems = [];
    orderItemsOriginalIds = [];
    renderOrderItemsTable();
    recalculateOrderItemsTotals();
}

function applyOrderItemsViewMode() {
    $('#order-items-table input, #order-items-table select').prop('disabled', true);
    $('#order-items-table .btn-light-danger, #order-items-table .btn-danger').hide();
    $('#btn-add-order-items').hide();
}

// Event binding: Add Item button
$(document).ready(function() {
    $('#btn-add-order-items').on('click', function() {
        addOrderItemsRow();
    });
});
