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
<context>
    <name>RevidovuzClass</name>
    <message>
        <source> High-res</source>
        <translation> Высокое разр.</translation>
    </message>
    <message>
        <source>3D Scan</source>
        <translation>3D-скан</translation>
    </message>
    <message>
        <source>3D Selfie</source>
        <translation>3D-селфи</translation>
    </message>
    <message>
        <source>90° Rotate</source>
        <translation>Поворот на 90°</translation>
    </message>
    <message>
        <source>AR Debug</source>
        <translation>Отладка AR</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Align Mode</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Apply Preset</source>
        <translation>Применить набор</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Batch Processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Калибровать</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Canon</source>
        <translation>Canon</translation>
    </message>
    <message>
        <source>Check SKU</source>
        <translation>Проверить SKU</translation>
    </message>
    <message>
        <source>Classic Theme</source>
        <translation>Классика</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Обрезка</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Depth View</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Export  Model</source>
        <translation>Экспорт  модели</translation>
    </message>
    <message>
        <source>Export To Vive</source>
        <translation>Экспорт в Vive</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общий</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help &amp;&amp; Options</source>
        <translation>Справка &amp;&amp; параметры</translation>
    </message>
    <message>
        <source>Import 360 Photo</source>
        <translation>Импорт фото 360</translation>
    </message>
    <message>
        <source>Import 360 photos</source>
        <translation>Импорт фото 360</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Импорт файлов</translation>
    </message>
    <message>
        <source>Import OBJ/STL</source>
        <translation>Импорт OBJ/STL</translation>
    </message>
    <message>
        <source>Import Video Files</source>
        <translation>Импорт видеофайлов</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Свет</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Make Selfie</source>
        <translation>Сделать селфи</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Размеры</translation>
    </message>
    <message>
        <source>Motion Scene</source>
        <translation>Сцена в движении</translation>
    </message>
    <message>
        <source>Multicolor</source>
        <translation>Многоцветная</translation>
    </message>
    <message>
        <source>One color</source>
        <translation>Один цвет</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open Cloud</source>
        <translation>Открыть из облака</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Orbiquant Revidovuz Studio</source>
        <translation>Orbiquant Revidovuz Studio</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Print Board</source>
        <translation>Печать доски</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Reset Colors</source>
        <translation>Сбросить цвета</translation>
    </message>
    <message>
        <source>Reset Curves</source>
        <translation>Сбросить кривые</translation>
    </message>
    <message>
        <source>Reset Levels</source>
        <translation>Сбросить уровни</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Сбросить вид</translation>
    </message>
    <message>
        <source>Reset White Balance</source>
        <translation>Сбросить баланс белого</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Reverse Rotation</source>
        <translation>Обратный поворот</translation>
    </message>
    <message>
        <source>Romantic Theme</source>
        <translation>Романтика</translation>
    </message>
    <message>
        <source>SELECT VIDEO TYPE</source>
        <translation>ВЫБЕРИТЕ ТИП ВИДЕО</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Save cut params</source>
        <translation>Сохранить обрезку</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Скан</translation>
    </message>
    <message>
        <source>Sea Theme</source>
        <translation>Море</translation>
    </message>
    <message>
        <source>Set End Frame</source>
        <translation>Конечный кадр</translation>
    </message>
    <message>
        <source>Set Start Frame</source>
        <translation>Начальный кадр</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Setup Turntable</source>
        <translation>Настроить стол</translation>
    </message>
    <message>
        <source>Shoe</source>
        <translation>Обувь</translation>
    </message>
    <message>
        <source>Show Black</source>
        <translation>Показать чёрные</translation>
    </message>
    <message>
        <source>Show White</source>
        <translation>Показать белые</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Start Client</source>
        <translation>Запустить клиент</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Запустить сервер</translation>
    </message>
    <message>
        <source>Static Object</source>
        <translation>Неподвижный объект</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Поверхность</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Текстура</translation>
    </message>
    <message>
        <source>Toy</source>
        <translation>Игрушка</translation>
    </message>
    <message>
        <source>Tropic Theme</source>
        <translation>Тропики</translation>
    </message>
    <message>
        <source>Turntable Head Scan</source>
        <translation>Скан головы на столе</translation>
    </message>
    <message>
        <source>Turntable Scan</source>
        <translation>Скан на столе</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Wireframe</source>
        <translation>Каркас</translation>
    </message>
    <message>
        <source>e.g. a person in motion</source>
        <translation>напр. человек в движении</translation>
    </message>
    <message>
        <source>e.g. a shoe or a bag</source>
        <translation>напр. обувь или сумка</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#MaintenanceMode</source>
        <translation>Ведутся работы. Повторите попытку через 10 минут.</translation>
    </message>
    <message>
        <source>#OpenSSLInitError</source>
        <translation>Не удалось установить безопасное соединение</translation>
    </message>
    <message>
        <source>#TLSInitError</source>
        <translation>Ошибка инициализации TLS</translation>
    </message>
    <message>
        <source>#ServiceUnavailable</source>
        <translation>Сервис недоступен.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountLocked</source>
        <translation>Учётная запись заблокирована.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountNotFound</source>
        <translation>Учётная запись не найдена.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountReceiveFailed</source>
        <translation>Не удалось получить данные учётной записи.</translation>
    </message>
    <message>
        <source>#ServerErrorLockIP</source>
        <translation>Слишком много попыток входа. Вход с этого адреса временно заблокирован.</translation>
    </message>
    <message>
        <source>#ServerErrorModelEditFailed</source>
        <translation>Не удалось изменить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorModelNotFound</source>
        <translation>Модель не найдена.</translation>
    </message>
    <message>
        <source>#ServerErrorModelRemoveFailed</source>
        <translation>Не удалось удалить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorModelsFetchFailed</source>
        <translation>Не удалось получить список моделей.</translation>
    </message>
    <message>
        <source>#ServerErrorProfileUpdateFailed</source>
        <translation>Не удалось обновить профиль.</translation>
    </message>
    <message>
        <source>#ServerErrorRequestFailed</source>
        <translation>Запрос не выполнен.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordEmailHasBeenSent</source>
        <translation>Письмо уже отправлено. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordFailed</source>
        <translation>Не удалось сменить пароль.</translation>
    </message>
    <message>
        <source>#ServerErrorSignUpFailed</source>
        <translation>Не удалось зарегистрироваться.</translation>
    </message>
    <message>
        <source>#ServerErrorSkuIsAlreadyTaken</source>
        <translation>Этот артикул уже занят.</translation>
    </message>
    <message>
        <source>#ServerErrorTokenInvalid</source>
        <translation>Сеанс недействителен. Войдите снова.</translation>
    </message>
    <message>
        <source>#ServerErrorUnactivatedEmail</source>
        <translation>Учётная запись не активирована. Проверьте почту.</translation>
    </message>
    <message>
        <source>#ServerErrorUnknownError</source>
        <translation>Неизвестная ошибка.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulLogin</source>
        <translation>Не удалось войти.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulResendRegistrationEmail</source>
        <translation>Не удалось повторно отправить письмо для активации.</translation>
    </message>
    <message>
        <source>#ServerErrorUploadFailed</source>
        <translation>Не удалось загрузить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyActive</source>
        <translation>Пользователь уже активирован.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyExists</source>
        <translation>Пользователь уже существует.</translation>
    </message>
    <message>
        <source>#ServerErrorWrongPassword</source>
        <translation>Неверный пароль.</translation>
    </message>
</context>
</TS>
