/*
 * dashboard-runtime.js: managed by the vanilla-js-auth plugin of Mivora Dedadiza.
 * Source: the plugin's assets (plugins/vanilla-js-auth/assets/js/).
 * Jangan mengubah berkas ini di folder output: ubah di aset plugin, lalu jalankan generate lagi.
 */
