<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Russian catalogue of the studio. Each subsystem adds the keys it shows. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>ProgressPlate</name>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>выполнено</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Да</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn&apos;t open file %s</source>
        <translation>Не удалось открыть файл %s</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>No atlas with index %d</source>
        <translation>Нет атласа с индексом %d</translation>
    </message>
    <message>
        <source>Error. Failed to create an atlas</source>
        <translation>Ошибка. Не удалось создать атлас</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AppNameRu</source>
        <translation>Ревидовуз Студия</translation>
    </message>
    <message>
        <source>#AppNameWorld</source>
        <translation>Revidovuz Studio</translation>
    </message>
    <message>
        <source>#CantAccessPath</source>
        <translation>Нет доступа к пути %1</translation>
    </message>
    <message>
        <source>#ClearLocksIfMistake</source>
        <translation>Если файл никем не используется, удалите рядом с ним файл с расширением .lock и повторите попытку.</translation>
    </message>
    <message>
        <source>#CopyrightRu</source>
        <translation>© %1 Ревидовуз. Все права защищены.</translation>
    </message>
    <message>
        <source>#CopyrightWorld</source>
        <translation>© %1 Revidovuz. All rights reserved.</translation>
    </message>
    <message>
        <source>#FileHasBeenLocked</source>
        <translation>Файл %1 открыт другой программой:</translation>
    </message>
    <message>
        <source>#FileMightBeLocked</source>
        <translation>Файл %1, возможно, открыт другой программой.</translation>
    </message>
    <message>
        <source>#FolderNotAvailable</source>
        <translation>Папка %1 недоступна.</translation>
    </message>
    <message>
        <source>#NotEnoughtDiscSpace</source>
        <translation>На диске %1 недостаточно места. Требуется не менее %2 ГБ свободного места.</translation>
    </message>
    <message>
        <source>#Version</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>#VersionIsUpToDate</source>
        <translation>У вас установлена последняя версия программы.</translation>
    </message>
    <message>
        <source>#NewVersionIsAvailable</source>
        <translation>Доступна новая версия программы. Загрузить её?</translation>
    </message>
    <message>
        <source>#DownloadProblem</source>
        <translation>Не удалось загрузить новую версию. Попробуйте позже.</translation>
    </message>
    <message>
        <source>#ConnectionProblem</source>
        <translation>Нет соединения с сервером. Проверьте подключение к интернету.</translation>
    </message>
    <message>
        <source>#ProxyConnectionError</source>
        <translation>Не удаётся подключиться через прокси-сервер. Проверьте настройки прокси.</translation>
    </message>
    <message>
        <source>The new version has been downloaded to %1. Close the program and run it from there to install it.</source>
        <translation>Новая версия загружена в %1. Закройте программу и запустите установщик оттуда.</translation>
    </message>
    <message>
        <source>#AddressLine1Error</source>
        <translation>Первая строка адреса должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#AddressLine2Error</source>
        <translation>Вторая строка адреса должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#AgeError</source>
        <translation>Вам должно быть не меньше %1 лет.</translation>
    </message>
    <message>
        <source>#CityFormatError</source>
        <translation>Название города должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#CompanyFormatError</source>
        <translation>Название компании должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#CountryError</source>
        <translation>Укажите трёхбуквенный код страны.</translation>
    </message>
    <message>
        <source>#DoNotShowItAgain</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>#EmailFormatError</source>
        <translation>Неверный формат адреса электронной почты.</translation>
    </message>
    <message>
        <source>#EmailLengthError</source>
        <translation>Адрес электронной почты должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#EmptyJSON</source>
        <translation>Укажите JSON.</translation>
    </message>
    <message>
        <source>#EmptyLoginEmailError</source>
        <translation>Укажите адрес электронной почты.</translation>
    </message>
    <message>
        <source>#EmptyURL</source>
        <translation>Укажите адрес.</translation>
    </message>
    <message>
        <source>#EnterProxyAddress</source>
        <translation>Укажите адрес прокси-сервера.</translation>
    </message>
    <message>
        <source>#EnterProxyPort</source>
        <translation>Укажите порт прокси-сервера от 1 до 65535.</translation>
    </message>
    <message>
        <source>#FirstNameFormatError</source>
        <translation>Имя должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#FullNameFormatError</source>
        <translation>Полное имя должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#GenderError</source>
        <translation>Укажите пол.</translation>
    </message>
    <message>
        <source>#LastNameFormatError</source>
        <translation>Фамилия должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#LoginOrUsernameError</source>
        <translation>Укажите имя пользователя или адрес электронной почты.</translation>
    </message>
    <message>
        <source>#LongDescriptionError</source>
        <translation>Описание должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#PasswordOldFormatError</source>
        <translation>Пароль указан в неверном формате.</translation>
    </message>
    <message>
        <source>#PhoneFormatError</source>
        <translation>Номер телефона должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#RepeatEmailIncorrect</source>
        <translation>Адреса электронной почты не совпадают.</translation>
    </message>
    <message>
        <source>#RepeatPasswordIncorrect</source>
        <translation>Пароли не совпадают.</translation>
    </message>
    <message>
        <source>#SKUWrongFormat</source>
        <translation>Артикул может содержать до %1 символов: латинские буквы, цифры, пробелы, точки, дефисы и подчёркивания.</translation>
    </message>
    <message>
        <source>#ShortDescriptionError</source>
        <translation>Краткое описание должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#StateError</source>
        <translation>Укажите двухбуквенный код штата.</translation>
    </message>
    <message>
        <source>#TagsError</source>
        <translation>Допускается не более %1 тегов длиной до %2 символов каждый.</translation>
    </message>
    <message>
        <source>#UploadDescriptionError</source>
        <translation>Описание загрузки должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#UploadTitleFormatError</source>
        <translation>Название должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#UserNameFormatError</source>
        <translation>Имя пользователя должно содержать от %1 до %2 символов: латинские буквы, цифры, точки и подчёркивания.</translation>
    </message>
    <message>
        <source>#WebsiteError</source>
        <translation>Адрес сайта должен начинаться с http:// или https:// и содержать не более %1 символов.</translation>
    </message>
    <message>
        <source>#ZipCodeError</source>
        <translation>Почтовый индекс должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#YourModelLink</source>
        <translation>Ваша модель: %1</translation>
    </message>
    <message>
        <source>#CantFindCamera</source>
        <translation>Камера глубины не найдена. Установите Intel RealSense Depth Camera Manager: %1</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Обработка...</translation>
    </message>
</context>
<context>
    <name>VexaPhrases</name>
    <message>
        <source>#Calculating</source>
        <translation>Вычисление</translation>
    </message>
    <message>
        <source>#Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>#Checking</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>#Completed</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>#Connecting</source>
        <translation>Соединение</translation>
    </message>
    <message>
        <source>#Done</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>#Downloading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>#Exporting</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>#Importing</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>#Loading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Opening</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>#Packing</source>
        <translation>Паковка</translation>
    </message>
    <message>
        <source>#PleaseWait</source>
        <translation>Пожалуйста, подождите</translation>
    </message>
    <message>
        <source>#Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>#Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>#Reconstruction</source>
        <translation>Реконструкция</translation>
    </message>
    <message>
        <source>#Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>#Remaining</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>#Remeshing</source>
        <translation>Перестроение сетки</translation>
    </message>
    <message>
        <source>#RemovingBG</source>
        <translation>Удаление фона</translation>
    </message>
    <message>
        <source>#Saving</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>#Texturing</source>
        <translation>Текстурирование</translation>
    </message>
    <message>
        <source>#Uploading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Waiting</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>#Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>DownloadNewVersion</name>
    <message>
        <source>#DownloadingNewVersion</source>
        <translation>Загрузка новой версии…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaWaitingDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaWaitingDlg</name>
    <message>
        <source>Connection lost</source>
        <translation>Соединение потеряно</translation>
    </message>
    <message>
        <source>Export 3D Model</source>
        <translation>Экспорт 3D-модели</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Waiting for connection</source>
        <translation>Ожидание соединения</translation>
    </message>
</context>
<context>
    <name>VexaSlogan</name>
    <message>
        <source>3D scanning and product imaging studio</source>
        <translation>Студия 3D-сканирования и предметной съёмки</translation>
    </message>
</context>
</TS>
